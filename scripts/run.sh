#!/usr/bin/env bash
# Builds and opens the register on the embedded demo database (created on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/morva-host" run "$@"
