#!/usr/bin/env bash
# The monkey for longer than CI gives it: seeded random input against the register and every
# window it opens (tests/module/test_macaco.cpp), one run per seed, with every right and with
# none; prints the events per second and what each run found (the seed and the events that led
# to it, to replay with MORVA_MACACO_SEMENTE).
#   bash bench/monkey.sh [SECONDS=600] [SEED...]        (BUILD_DIR overrides build/)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
seconds=${1:-600}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(11 12 13)
cmake --build "$build" --target module_test_macaco >/dev/null || exit 1
findings=0
for seed in "${seeds[@]}"; do
  for rights in 0 1; do
    log=$(mktemp)
    QT_QPA_PLATFORM=offscreen MORVA_BIN_DIR="$build/bin" MORVA_MACACO_SEMENTE="$seed" \
      MORVA_MACACO_SEGUNDOS="$seconds" MORVA_MACACO_SEM_DIREITOS="$rights" \
      "$build/bin/module_test_macaco" >"$log" 2>&1
    status=$?
    grep -o 'semente .*por segundo)[^)]*' "$log" | head -n 1
    if [ $status -ne 0 ]; then
      findings=$((findings + 1))
      echo "  finding (seed $seed, rights withheld: $rights):"
      grep -A60 'FAIL!\|QFATAL' "$log" | sed 's/^/    /' | head -n 80
    fi
    rm -f "$log"
  done
done
echo "monkey: ${#seeds[@]} seeds x 2, ${seconds} s each, $findings findings"
[ $findings -eq 0 ]
