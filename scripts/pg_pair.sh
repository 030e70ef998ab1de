#!/usr/bin/env bash
# A throwaway PostgreSQL 15 primary with a streaming hot standby, for the tests of a server that
# restarts or fails over. `start FILE` makes both in a new temporary folder (Unix sockets only,
# synchronous replication) and writes to FILE the address that names both hosts, the read-write
# one wanted;
# `restart FILE` restarts the primary; `fail FILE` stops the primary at once and promotes the
# standby; `down FILE` stops whichever runs; `stop FILE` stops both and removes the folder.
# Without PostgreSQL 15 and orafce, `start` writes no address. As root the servers run as the
# postgres user.
set -euo pipefail
PGBIN=${MORVA_PGBIN:-/usr/lib/postgresql/15/bin}
PGSHARE=${MORVA_PGSHARE:-/usr/share/postgresql/15}
cmd=${1:?start, restart, fail, down or stop}
file=${2:?address file}
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
# The standby retries a lost primary every 200 ms (not 5 s): with synchronous replication every
# commit waits for it after the primary restarts.
server() { # DIR NAME PORT: starts the cluster in DIR/NAME, its socket in DIR
  as_owner "$PGBIN/pg_ctl" -D "$1/$2" -w -l "$1/$2.log" \
    -o "-p $3 -k $1 -c listen_addresses='' -c fsync=off -c max_connections=40 -c wal_retrieve_retry_interval=200ms" \
    start >/dev/null
}
case $cmd in
start)
  rm -f "$file"
  if [ ! -x "$PGBIN/initdb" ] || [ ! -f "$PGSHARE/extension/orafce.control" ]; then
    echo "standby tests skipped: PostgreSQL 15 with orafce is not installed"
    exit 0
  fi
  dir=$(mktemp -d /tmp/morva-pair.XXXXXX)
  echo "$dir" >"$file.dir"
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  as_owner "$PGBIN/initdb" -D "$dir/primary" -A trust -U postgres -E UTF8 --locale=C.UTF-8 --no-sync \
    >"$dir/initdb.log"
  server "$dir" primary 5433
  as_owner "$PGBIN/pg_basebackup" -h "$dir" -p 5433 -U postgres -D "$dir/standby" -R -X stream \
    --no-sync >/dev/null
  server "$dir" standby 5434
  # A commit returns once the standby has it: a save that reported success survives the
  # failover (with asynchronous replication the last ones may not).
  as_owner "$PGBIN/psql" -h "$dir" -p 5433 -U postgres -d postgres -q \
    -c "ALTER SYSTEM SET synchronous_standby_names = '*'" -c "SELECT pg_reload_conf()" >/dev/null
  echo "host=$dir,$dir port=5433,5434 user=postgres dbname=postgres target_session_attrs=read-write" >"$file"
  ;;
restart)
  dir=$(cat "$file.dir")
  as_owner "$PGBIN/pg_ctl" -D "$dir/primary" -m fast -w restart -l "$dir/primary.log" \
    -o "-p 5433 -k $dir -c listen_addresses='' -c fsync=off -c max_connections=40 -c wal_retrieve_retry_interval=200ms" \
    >/dev/null
  ;;
fail)
  dir=$(cat "$file.dir")
  as_owner "$PGBIN/pg_ctl" -D "$dir/primary" -m immediate -w stop >/dev/null
  as_owner "$PGBIN/pg_ctl" -D "$dir/standby" -w promote >/dev/null
  ;;
down)
  dir=$(cat "$file.dir")
  for d in primary standby; do
    as_owner "$PGBIN/pg_ctl" -D "$dir/$d" -m immediate -w stop >/dev/null 2>&1 || true
  done
  ;;
stop)
  [ -f "$file.dir" ] || exit 0
  dir=$(cat "$file.dir")
  for d in primary standby; do
    as_owner "$PGBIN/pg_ctl" -D "$dir/$d" -m immediate -w stop >/dev/null 2>&1 || true
  done
  rm -rf "$dir" "$file" "$file.dir"
  ;;
*)
  echo "usage: $0 start|restart|fail|down|stop FILE" >&2
  exit 2
  ;;
esac
