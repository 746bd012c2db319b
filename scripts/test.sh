#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build,
# the same suite under AddressSanitizer + UndefinedBehaviorSanitizer, and short
# libFuzzer runs over the project's own corpus, then the Windows builds
# (32- and 64-bit) under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== debian package"
tests/package/debian_package.sh build

echo "== sanitizer build and test"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKO_SANITIZE=ON -DVELKO_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing"
bash scripts/fuzz.sh "${VELKO_FUZZ_SECONDS:-20}"

echo "== windows"
bash scripts/test-windows.sh
