#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 20) over its corpus in fuzz/corpus/. A crash fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=$(nproc)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELKO_FUZZ=ON -DVELKO_WITH_QT=OFF -DVELKO_BENCH=OFF
targets=(ini_document_fuzz value_string_fuzz migration_fuzz)
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/${t%_fuzz}
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "-- $t for ${seconds}s"
  (cd "$work" && "$OLDPWD/build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
      -print_final_stats=1 "$work" 2>&1 | tail -n 4)
  rm -rf "$work"
done
echo "fuzzing: no crash"
