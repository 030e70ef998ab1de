#!/usr/bin/env bash
# The most important journeys against the built program on a real X server, with real X input
# (XTest, through xdotool): a new gauging typed with Enter and with Tab, a change opened by a
# double click, a title click then Locate, a user without the update right, a delete answered
# at its question, the overdue vehicles kept and exported, a chart opened and closed. Each runs in a Brazilian and in a C locale; the database is read afterwards
# through "morva-host sql". No window manager runs: the program itself must give the keyboard
# back to its windows.
#   bash scripts/xvfb_journeys.sh [BUILD_DIR]      (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-${BUILD_DIR:-build}}/bin"
host="$bin/morva-host"
work=$(mktemp -d)
app=""
xvfb=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

failures=0
passed=0
step() { echo "    $*"; }
fail() {
  echo "FAIL: $*"
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${XVFB_SHOTS:-/tmp}/xvfb-journey-failure-$$.png" || true
  failures=$((failures + 1))
  return 1
}

# The id of the visible window whose title matches, once there is one (10 s at most).
window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# How many of the program's windows are visible (a question or an error adds one).
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
# Waits until N windows are visible.
windows_are() {
  for _ in $(seq 100); do
    [ "$(windows)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 40 -- "$1"; sleep 0.2; }
# Clicks at a point given in the window's own coordinates.
click_at() {
  local win=$1 x=$2 y=$3 repeat=${4:-1}
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove "$((X + x))" "$((Y + y))" click --repeat "$repeat" --delay 80 1
  sleep 0.4
}
sql() { "$host" sql --database "$db" "$@" | tail -n 1; }
expect() {
  local what=$1 got=$2 want=$3
  [ "$got" = "$want" ] || fail "$what: got '$got', want '$want'"
}

# Client coordinates of the register (design pixels at 96 dpi): the tool bar is 41 high, the
# filter panel 109, the grid's header two rows of bands and titles (19 pixels a row).
readonly TITLE_Y=175 ROW0_Y=194 PLACA_X=176

journeys() {
  local locale=$1
  db="$work/demo-$locale.db"
  "$host" init-demo --database "$db" --gaugings 30 >/dev/null
  local vehicle driver carrier
  vehicle=$(sql "select min(e.codigo_equipamento) from morva_fro.equipamento e, morva_fro.proprietario p where e.codigo_proprietario = p.codigo_proprietario and e.data_baixa is null")
  driver=$(sql "select min(codigo_funcionario) from morva_rh.v_funcionario_ativo")
  carrier=$(sql "select min(sequencial_transportadora) from morva_ven.transportadora")
  sql "delete from morva.usuario_direito where usuario = 'MORVA'" >/dev/null

  LC_ALL=$locale LANG=$locale "$host" run --database "$db" --company 1 --user MORVA >"$work/run.log" 2>&1 &
  app=$!
  local reg
  reg=$(window "Temperatura Veicular$") || { fail "the register did not open"; return; }
  xdotool windowfocus --sync "$reg"
  sleep 0.5

  echo "  new gauging with Enter ($locale)"
  keys Insert
  window "Detalhe$" >/dev/null || { fail "Ins did not open the detail screen"; return; }
  type_text "15/12/2026"; keys Return
  type_text "$vehicle"; keys Return
  type_text "$driver"; keys Return Return
  type_text "$carrier"; keys Return Return
  type_text "Thermo King"; keys Return
  type_text "1234"; keys Return
  type_text "-13"; keys Return
  type_text "-14"; keys Return Return
  type_text "ok"; keys ctrl+s
  gone "Detalhe$" || fail "Ctrl+S did not close the detail screen"
  expect "the gauging typed with Enter" \
    "$(sql "select count(*) from morva_fro.equipamento_ctl_temperatura where to_char(data_conferencia, 'DD/MM/YYYY') = '15/12/2026' and codigo_equipamento = $vehicle and codigo_motorista = $driver and sequencial_transportadora = $carrier and temperatura_veiculo = -13 and temperatura_termometro = -14 and desvio = 1 and odometro_horimetro = '1234' and observacao = 'ok'")" 1 || true

  echo "  new gauging with Tab, the date without slashes ($locale)"
  keys Insert
  window "Detalhe$" >/dev/null || { fail "Ins did not open the detail screen"; return; }
  type_text "16122026"; keys Tab
  type_text "$vehicle"; keys Tab
  type_text "$driver"; keys Tab Tab
  type_text "$carrier"; keys Tab Tab
  type_text "Carrier"; keys Tab
  type_text "99"; keys Tab
  type_text "-20"; keys Tab
  type_text "-22"; keys Tab
  keys ctrl+s
  gone "Detalhe$" || fail "Ctrl+S did not close the detail screen"
  local newest
  newest=$(sql "select max(id_equipamento_ctl_temperatura) from morva_fro.equipamento_ctl_temperatura")
  expect "the gauging typed with Tab" \
    "$(sql "select to_char(data_conferencia, 'DD/MM/YYYY') || ' ' || temperatura_veiculo || ' ' || desvio from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = $newest")" \
    "16/12/2026 -20 2" || true

  echo "  change by double click ($locale)"
  click_at "$reg" 30 "$ROW0_Y" 2
  window "Detalhe$" >/dev/null || { fail "the double click did not open the detail screen"; return; }
  keys Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a
  type_text "6"; keys Tab Escape
  gone "Detalhe$" || fail "Esc after the immediate save did not close the detail screen"
  expect "the changed temperature" \
    "$(sql "select temperatura_veiculo from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = $newest")" 6 || true

  echo "  title click, then Locate ($locale)"
  local before
  before=$(windows)
  click_at "$reg" "$PLACA_X" "$TITLE_Y"
  [ "$(windows)" -eq "$before" ] || fail "a title click opened a window (an error?)"
  keys alt+l
  [ "$(windows)" -eq "$before" ] || fail "Locate after a title click opened a window (an error?)"
  click_at "$reg" 25 "$TITLE_Y"; click_at "$reg" 25 "$TITLE_Y"

  echo "  a user without the update right ($locale)"
  sql "insert into morva.usuario_direito (usuario, no_insert, no_update, no_delete) values ('MORVA', 0, 1, 0)" >/dev/null
  xdotool windowfocus --sync "$reg" 2>/dev/null || true
  keys alt+Return
  window "Detalhe$" >/dev/null || { fail "Alt+Enter did not open the detail screen"; return; }
  before=$(windows)
  keys Tab Tab Tab Tab Tab Tab Tab Tab ctrl+a
  type_text "39"; keys Tab
  windows_are $((before + 1)) || fail "no message said why nothing was saved"
  keys Return
  windows_are "$before" || fail "Enter did not close the message"
  keys Escape
  gone "Detalhe$" || fail "Esc did not close the read-only detail screen"
  expect "the temperature under a withheld right" \
    "$(sql "select temperatura_veiculo from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = $newest")" 6 || true
  sql "delete from morva.usuario_direito where usuario = 'MORVA'" >/dev/null

  echo "  delete, answering the question ($locale)"
  local count
  count=$(sql "select count(*) from morva_fro.equipamento_ctl_temperatura")
  before=$(windows)
  keys ctrl+Delete
  windows_are $((before + 1)) || fail "Ctrl+Del asked nothing"
  keys Return
  windows_are "$before" || fail "the question stayed open"
  expect "the rows after the delete" "$(sql "select count(*) from morva_fro.equipamento_ctl_temperatura")" $((count - 1)) || true
  expect "the deleted gauging" \
    "$(sql "select count(*) from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = $newest")" 0 || true

  echo "  only the overdue vehicles, then only those in order, each exported; a vehicle's chart ($locale)"
  local plate
  plate=$(sql "select numero_placa from morva_fro.equipamento where codigo_equipamento = $vehicle")
  # Its latest gauging is the one typed above, days ago: in order, never overdue.
  export_sheet() {
    keys ctrl+shift+e
    window "Exporta planilha" >/dev/null || { fail "Ctrl+Shift+E did not ask for the file"; return 1; }
    keys ctrl+a
    type_text "$1"; keys Return
    gone "Exporta planilha" || { fail "the file's question stayed open"; return 1; }
    for _ in $(seq 50); do [ -s "$1" ] && break; sleep 0.1; done
    [ -s "$1" ] || fail "no spreadsheet was written at $1"
  }
  # Each data row's urgency (once) and whether the plate is among the rows.
  sheet_urgencies() {
    /usr/bin/python3 - "$1" "$plate" <<'PY'
import sys, openpyxl
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2, values_only=True))
kinds = sorted({v for r in rows for v in r if v in ("Vencida", "A vencer", "Em dia")})
print(" ".join(kinds) + (" with-plate" if any(sys.argv[2] in r for r in rows) else " without-plate"))
PY
  }
  xdotool windowfocus --sync "$reg" 2>/dev/null || true
  keys ctrl+1
  export_sheet "$work/vencidas-$locale.xlsx" &&
    expect "the rows after Ctrl+1" "$(sheet_urgencies "$work/vencidas-$locale.xlsx")" "Vencida without-plate" || true
  keys ctrl+3
  export_sheet "$work/em-dia-$locale.xlsx" &&
    expect "the rows after Ctrl+3" "$(sheet_urgencies "$work/em-dia-$locale.xlsx")" "Em dia with-plate" || true
  click_at "$reg" 30 "$ROW0_Y"
  keys ctrl+g
  window "fico de Temperatura - " >/dev/null || fail "Ctrl+G on the grid did not open the chart"
  keys Escape
  gone "fico de Temperatura - " || fail "Esc did not close the chart"
  windows_are 1 || fail "a window besides the register is open after the chart"

  keys alt+F4
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then fail "Alt+F4 did not end the program"; kill "$app"; fi
  wait "$app" 2>/dev/null || true
  app=""
  "$host" check --database "$db" >/dev/null || fail "check after the journeys"
  passed=$((passed + 1))
}

for locale in pt_BR.UTF-8 C; do
  echo "journeys in $locale"
  before=$failures
  journeys "$locale" || true
  [ "$failures" -eq "$before" ] || cat "$work/run.log" >&2 || true
done
echo "xvfb journeys: $passed of 2 locales whole, $failures failed checks"
[ "$failures" -eq 0 ] && [ "$passed" -eq 2 ]
