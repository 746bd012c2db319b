#!/usr/bin/env bash
# The Windows window's first show against the platform's, under wine on
# Xvfb: one CustomizeVelkoDisp call (bench/window_win32/window_host.cpp)
# shown and closed with Esc once painted, beside a bare Win32 program with a
# modal window of the same common controls (bench/window_win32/
# bare_window.cpp) closed the same way; whole processes in turns, in a fresh
# prefix made for the run, medians of each phase in ms: start (process start
# until main), loaded (the DLL, or the common controls), built (until the
# window is shown), first paint (its first WM_PAINT done), close (from Esc
# until the call returned) and exit.
#   VELKO_WINDOW_RUNS=n   runs of each program (default 15)
#   VELKO_BENCH_ARCH=x86_64  the 64-bit programs and DLL (default i686)
#   VELKO_BENCH_DLL=PATH  the DLL to time (default: the arch's build folder's, built now)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${VELKO_WINDOW_RUNS:-15}
arch=${VELKO_BENCH_ARCH:-i686}
build=$root/build-win$([ "$arch" = i686 ] && echo 32 || echo 64)
dll=${VELKO_BENCH_DLL:-}
if [ -z "$dll" ]; then
  cmake --preset "windows-$arch" >/dev/null
  cmake --build "$build" -j "${VELKO_JOBS:-3}" --target VelkoCustmLib >/dev/null
  dll=$build/src/lib/VelkoCustmLib.dll
fi

work=$(mktemp -d /tmp/velko-bench-win-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cxx="$arch-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -DUNICODE -D_UNICODE -static -I$root/include"
$cxx bench/window_win32/window_host.cpp -o "$work/window_host.exe"
$cxx bench/window_win32/bare_window.cpp -o "$work/bare_window.exe" -lcomctl32 -lgdi32
cp "$dll" "$work/VelkoCustmLib.dll"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
export DISPLAY=$display
wineboot -i </dev/null >/dev/null 2>&1
# The faces and unmanaged windows of tests/e2e/windows_dialog.sh.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n"MS Shell Dlg"="IPAPGothic"\r\n"MS Shell Dlg 2"="IPAPGothic"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n' |
  iconv -f utf-8 -t utf-16 >"$work/fonts.reg"
wine regedit /S "$work/fonts.reg" </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1 || true  # one server for every run

# One run: "PROGRAM start loaded built painted close exit" in ms.
run() {
  local name=$1 exe=$2 launched ended
  rm -f "$work"/Velko*.ini
  launched=$(date +%s%6N)
  (cd "$work" && wine "$exe" VelkoCustmLib.dll </dev/null 2>/dev/null | tr -d '\r' >"$work/phases")
  ended=$(date +%s%6N)
  awk -v name="$name" -v launched="$launched" -v ended="$ended" '
    { t[$2] = $3 }
    END {
      if (!("closed" in t)) { print name " failed"; exit }
      printf "%s %.1f %.1f %.1f %.1f %.1f %.1f\n", name, (t["main"] - launched) / 1000, (t["loaded"] - t["main"]) / 1000,
        (t["shown"] - t["loaded"]) / 1000, (t["painted"] - t["shown"]) / 1000, (t["closed"] - t["painted"]) / 1000,
        (ended - t["closed"]) / 1000
    }' "$work/phases"
}
for _ in 1 2; do run warm bare_window.exe >/dev/null; run warm window_host.exe >/dev/null; done
for _ in $(seq 1 "$runs"); do
  run bare bare_window.exe
  run call window_host.exe
done >"$work/runs"

if grep -q failed "$work/runs"; then
  grep failed "$work/runs" | sort | uniq -c >&2
  exit 1
fi
echo "median of $runs runs each, ms ($arch, wine $(wine --version 2>/dev/null), $(nproc) cores)"
echo "| program | total | start | loaded | built | first paint | close | exit |"
echo "|---|---|---|---|---|---|---|---|"
for name in bare call; do
  label=$([ $name = bare ] && echo "bare Win32 window" || echo "CustomizeVelkoDisp")
  awk -v n="$name" '$1 == n { $8 = $2 + $3 + $4 + $5 + $6 + $7; print }' "$work/runs" >"$work/$name"
  row="| $label"
  for col in 8 2 3 4 5 6 7; do
    row="$row | $(sort -g -k"$col" "$work/$name" | awk -v c="$col" '{ v[NR] = $c } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
  done
  echo "$row |"
done
bare=$(sort -g -k8 "$work/bare" | awk '{ v[NR] = $8 } END { print v[int((NR + 1) / 2)] }')
call=$(sort -g -k8 "$work/call" | awk '{ v[NR] = $8 } END { print v[int((NR + 1) / 2)] }')
awk -v b="$bare" -v c="$call" 'BEGIN { printf "the call takes %.2f times the bare window\n", c / b }'
