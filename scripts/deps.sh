#!/usr/bin/env bash
# Installs the build and test dependencies on Debian when something is missing.
set -euo pipefail
pkgs=(
  cmake                # the build
  g++                  # C++20 compiler
  ccache               # rebuilds of unchanged sources from its cache
  qt6-base-dev         # Qt Core, Gui, Widgets, PrintSupport and QtTest, with their CMake files
  qt6-base-dev-tools   # moc, which CMAKE_AUTOMOC runs
  libsqlite3-dev       # the embedded store, through SQLite's C API
  libpq-dev            # the server store, through PostgreSQL's client library
  postgresql-15        # the server lane's tests run on a throwaway cluster of it
  postgresql-15-orafce # Oracle's INSTR, SUBSTR and date TRUNC/ROUND on that server
  libxlsxwriter-dev    # the register's spreadsheet export (XLSX), through its C API
  python3-openpyxl     # the tests read the exported spreadsheets back
  libsodium-dev        # Argon2id, the slow salted hash of the role passwords the database keeps
  fonts-dejavu-core    # a font with Portuguese accents for offscreen windows and PDFs
  fonts-liberation2    # Liberation Sans, with Arial's metrics: the reports' Arial and MS Sans Serif
  xvfb                 # a real X display for looking at windows (screenshots under xvfb-run)
  xauth                # xvfb-run needs it
  poppler-utils        # pdftoppm, to look at printed pages as PNG
  breeze-icon-theme    # the glyphs of the tool-bar buttons and the grids' status pictures
  libqt6svg6           # Qt's SVG icon engine, which the Breeze theme's icons need
  qt6-translations-l10n # Qt's own dialogs and buttons (Sim, Não, Cancelar) in the module's language
  xdotool              # real X input for the journeys on Xvfb
  x11-utils            # xwininfo, to wait for the program's windows there
  qt6-charts-dev       # Qt Charts: a vehicle's temperature history drawn as a chart
)
missing=()
for p in "${pkgs[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
