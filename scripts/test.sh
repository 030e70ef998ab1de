#!/usr/bin/env bash
# Builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"
if [ ! -x /usr/lib/postgresql/15/bin/initdb ]; then
  echo "Server lane skipped: PostgreSQL 15 is not installed; only the SQLite lane ran."
fi
