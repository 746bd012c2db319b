#!/usr/bin/env bash
# Side by side, in whole processes: one cycle over a generated INI file of
# 10^5 and of 10^6 lines (sections of fifty keys) — load, read every key,
# change one and add one key per section, save — by the project's INI
# document, by QSettings (IniFormat), by inih (its parse only: no document,
# nothing written) and by the floor (read the file, find every line end,
# write it back atomically). Runs are paired (each round runs every program
# once); the table shows the median of VELKO_COMPARE_RUNS rounds (default 5),
# then the memory of a loaded document against the file's size. Built in
# the preset "linux" (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
runs=${VELKO_COMPARE_RUNS:-5}
cmake --preset linux >/dev/null
cmake --build --preset linux -j "${VELKO_JOBS:-8}" --target make_ini_file ini_cycle floor_cycle inih_parse qsettings_cycle >/dev/null
bin=build/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

programs=(ini_cycle inih_parse qsettings_cycle floor_cycle)
# seconds one run of program $1 over a fresh copy of file $2 takes
run_once() {
  cp "$2" "$work/run.ini"
  local start=$EPOCHREALTIME
  "$bin/$1" "$work/run.ini" >/dev/null
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "| lines | file | project | inih (parse only) | QSettings | floor | project / floor | project / inih |"
echo "|---|---|---|---|---|---|---|---|"
for lines in 100000 1000000; do
  file=$work/lines-$lines.ini
  "$bin/make_ini_file" "$lines" "$file"
  for p in "${programs[@]}"; do : >"$work/$p.times"; done
  for ((r = 0; r < runs; ++r)); do
    for p in "${programs[@]}"; do run_once "$p" "$file" >>"$work/$p.times"; done
  done
  declare -A med
  for p in "${programs[@]}"; do med[$p]=$(median <"$work/$p.times"); done
  awk -v l="$lines" -v size="$(stat -c %s "$file")" -v p="${med[ini_cycle]}" -v i="${med[inih_parse]}" \
      -v q="${med[qsettings_cycle]}" -v f="${med[floor_cycle]}" 'BEGIN {
    printf "| %d | %.1f MB | %.3f s | %.3f s | %.3f s | %.3f s | %.2fx | %.2fx |\n", l, size / 1e6, p, i, q, f, p / f, p / i
  }'
done
echo
for lines in 100000 1000000; do
  "$bin/ini_cycle" --memory "$work/lines-$lines.ini"
done
