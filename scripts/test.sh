#!/usr/bin/env bash
# Installs dependencies, builds everything and runs the whole test suite.
# QB_SANITIZE=1 builds it with clang and runs it under AddressSanitizer and
# UndefinedBehaviorSanitizer, float-to-integer overflow included.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

build=build
flags=()
if [ "${QB_SANITIZE:-0}" = 1 ]; then
  build=build-asan-clang
  flags+=(-DQB_SANITIZE=ON -DQB_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
