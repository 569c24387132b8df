#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (all, or those named as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/env.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPVL_TESTS=OFF -DPVL_BENCH=ON
cmake --build build/bench -j "$JOBS"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/*.cpp; do names+=("$(basename "${f%.cpp}")"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  ./build/bench/bench/"$n"
done
