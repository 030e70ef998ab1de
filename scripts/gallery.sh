#!/usr/bin/env bash
# Draws the README's pictures of the real screens into docs/: a fresh demo database dated
# around today (so the register shows every urgency colour), the screens opened on it under
# Xvfb, each saved as PNG. Run it again whenever a screen changes.
#   bash scripts/gallery.sh            (BUILD_DIR overrides the build folder, default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target morva-host morva-gallery
bin="$BUILD_DIR/bin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(date +%F)
# SYSDATE pinned to the demo's reference day, so the colours do not depend on the hour.
now="$today 10:00:00"
"$bin/morva-host" init-demo --database "$work/demo.db" --reference-date "$today" >/dev/null

mkdir -p docs
for screen in register due detail lookup error history deleted chart; do
  xvfb-run -a "$bin/morva-gallery" "$screen" --database "$work/demo.db" --now "$now" "docs/$screen.png"
  echo "docs/$screen.png"
done

# The certificate: page 1 of a gauging's certificate, printed to PDF by the host.
"$bin/morva-host" certificate --database "$work/demo.db" --company 1 --id 4 --pdf "$work/certificate.pdf"
pdftoppm -r 80 -f 1 -l 1 -png -singlefile "$work/certificate.pdf" docs/certificate
echo docs/certificate.png

# The spreadsheet: list --xlsx's file, its first page as a spreadsheet program prints it
# (LibreOffice Calc, when installed: apt-get install libreoffice-calc-nogui).
if command -v soffice >/dev/null; then
  "$bin/morva-host" list --database "$work/demo.db" --company 1 --now "$now" --xlsx "$work/afericoes.xlsx"
  soffice --headless --convert-to pdf --outdir "$work" "$work/afericoes.xlsx" >/dev/null
  pdftoppm -r 110 -f 1 -l 1 -x 70 -y 75 -W 1040 -H 320 -png -singlefile "$work/afericoes.pdf" docs/spreadsheet
  echo docs/spreadsheet.png
fi
