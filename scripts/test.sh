#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build,
# the same suite under AddressSanitizer + UndefinedBehaviorSanitizer, and short
# libFuzzer runs over the project's own corpus, then the Windows builds
# (32- and 64-bit) under wine. Each build is a preset of CMakePresets.json,
# which holds its folder, its options and the environment its tests need.
#   VELKO_JOBS=n   parallel jobs of the builds and the tests (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export VELKO_JOBS=${VELKO_JOBS:-$(nproc)}
jobs=$VELKO_JOBS

echo "== build and test"
cmake --preset linux
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

echo "== debian package"
tests/package/debian_package.sh build

echo "== sanitizer build and test"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzing"
bash scripts/fuzz.sh "${VELKO_FUZZ_SECONDS:-20}"

echo "== windows"
bash scripts/test-windows.sh
