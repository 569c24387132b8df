#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
source scripts/env.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPVL_TESTS=ON -DPVL_SANITIZE=ON
cmake --build build/test -j "$JOBS"
cd build/test
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$JOBS" --timeout 600
