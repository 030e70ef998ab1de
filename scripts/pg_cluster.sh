#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the server lane's tests. `start FILE` initialises one in
# a new temporary folder (a Unix socket in that folder, no TCP, fsync off) and writes its
# address to FILE; `stop FILE` stops it and removes the folder. Without PostgreSQL 15 and
# orafce, `start` writes no address and says that the server lane is skipped. As root the
# cluster runs as the postgres user, since the server refuses to run as root.
set -euo pipefail
PGBIN=${MORVA_PGBIN:-/usr/lib/postgresql/15/bin}
PGSHARE=${MORVA_PGSHARE:-/usr/share/postgresql/15}
cmd=${1:?start or stop}
file=${2:?address file}
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
case $cmd in
start)
  rm -f "$file"
  if [ ! -x "$PGBIN/initdb" ] || [ ! -f "$PGSHARE/extension/orafce.control" ]; then
    echo "server lane skipped: PostgreSQL 15 with orafce is not installed (postgresql-15, postgresql-15-orafce)"
    exit 0
  fi
  dir=$(mktemp -d /tmp/morva-pg.XXXXXX)
  echo "$dir" > "$file.dir"
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  as_owner "$PGBIN/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 --no-sync \
    >"$dir/initdb.log"
  # Logins of role morva_password_test need their password; the rest are trusted (a socket in a
  # private folder).
  printf 'local all morva_password_test scram-sha-256\nlocal all all trust\n' >"$dir/data/pg_hba.conf"
  as_owner "$PGBIN/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" \
    -o "-p 5432 -k $dir -c listen_addresses='' -c fsync=off -c max_connections=60" start >/dev/null
  echo "host=$dir port=5432 user=postgres dbname=postgres" >"$file"
  echo "PostgreSQL test cluster started in $dir"
  ;;
stop)
  [ -f "$file.dir" ] || exit 0
  dir=$(cat "$file.dir")
  as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir" "$file" "$file.dir"
  ;;
*)
  echo "usage: $0 start|stop FILE" >&2
  exit 2
  ;;
esac
