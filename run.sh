#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and starts the application.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
source scripts/env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPVL_TESTS=OFF
cmake --build build/release --target QuendraSarn -j "$JOBS"
exec ./build/release/app/QuendraSarn "$@"
