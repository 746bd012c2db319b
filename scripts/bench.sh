#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their tables (with the fitted
# complexity of each operation against the size of the file or the list).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKO_WITH_QT=OFF
cmake --build build-bench -j "$(nproc)" --target ini_bench dialog_bench
./build-bench/bench/ini_bench --benchmark_counters_tabular=true "$@"
./build-bench/bench/dialog_bench "$@"
# The lists built on the real Qt widgets, offscreen.
cmake -S . -B build-bench-qt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKO_WITH_QT=ON
cmake --build build-bench-qt -j "$(nproc)" --target qt_list_build_bench
QT_QPA_PLATFORM=offscreen ./build-bench-qt/bench/qt_list_build_bench "$@"
