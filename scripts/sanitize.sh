#!/usr/bin/env bash
# Builds the web-service registrations, the boleto map and the module's load/unload test with
# AddressSanitizer, UBSan and the leak checker into build-san/ (BUILD_DIR overrides), and runs
# them. The whole suite under the sanitizers: BUILD_DIR=build-san bash scripts/test.sh -DMORVA_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build-san}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVA_SANITIZE=ON >/dev/null
tests=(soap_test_data_object soap_test_registries services_test_registrations boleto_test_field_map
       module_test_load_registrations)
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${tests[@]}" morva_afericao morva-host
cd "$BUILD_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure -R "^($(IFS='|'; echo "${tests[*]}"))\$"
