#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables (with the fitted
# complexity of each operation against the size of the file or the list),
# built in the preset "linux" (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux
cmake --build --preset linux -j "${VELKO_JOBS:-$(nproc)}" --target ini_bench dialog_bench qt_list_build_bench
./build/bench/ini_bench --benchmark_counters_tabular=true "$@"
./build/bench/dialog_bench "$@"
# The lists built on the real Qt widgets, offscreen.
QT_QPA_PLATFORM=offscreen ./build/bench/qt_list_build_bench "$@"
