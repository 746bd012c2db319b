#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 20) over its corpus in fuzz/corpus/. A crash fails.
# The build is the preset "fuzz" (build-fuzz/), which builds these targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${VELKO_JOBS:-$(nproc)}
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
targets=(ini_document_fuzz value_string_fuzz migration_fuzz)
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
