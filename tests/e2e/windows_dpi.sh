#!/usr/bin/env bash
# The Windows DLL at 96, 144 and 192 dpi (the wine prefix's LogPixels), under
# wine on a virtual X server large enough for the dialog at 192 dpi:
#   tests/e2e/windows_dpi.sh BUILD_DIR [SCREENSHOT_FOLDER]
# At each DPI the window's geometry tests (win32_window_test's Win32Dpi
# suite: outer size, every control's rectangle in its parent, captions in
# their controls, the tab arrows in the strip, the lists' heights); at 96 and
# 192 a tick and a row drag made with the real pointer, each followed by OK,
# whose files must be the same bytes at both. Screenshots of the dialog at
# 144 and 192 go to SCREENSHOT_FOLDER (dialog-windows-144dpi.png, ...) when
# it is named. Runs in WINEPREFIX (made with wineboot -i); puts its
# LogPixels back to 96 on the way out.
set -euo pipefail
build=$(cd "$1" && pwd)
shots=${2:+$(cd "$2" && pwd)}
root=$(cd "$(dirname "$0")/../.." && pwd)
defaults=$root/tests/fixtures/defaults
: "${WINEPREFIX:?a wine prefix made with wineboot -i}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
title="ウィンドウカスタマイズ"

work=$(mktemp -d /tmp/velko-dpi-XXXXXX)
# shellcheck source=tests/e2e/wine_display.sh
source "$root/tests/e2e/wine_display.sh"
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
  restart_wine  # the DPI is read when the wine server starts
}
cleanup() {
  set_dpi 96 || true
  display_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

start_display 2560x1600

map_fonts

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "passed: $*"; }

fresh() {  # fresh NAME: a new folder for one run of the host
  rm -rf "${work:?}/$1"
  mkdir "$work/$1"
  cp "$build/src/lib/VelkoCustmLib.dll" "$build/tools/velko_host.exe" "$work/$1/"
  cd "$work/$1"
}
start_host() {
  (timeout 120 wine velko_host.exe </dev/null >host.log 2>&1; echo "exit $?" >>host.log) &
  host_pid=$!
}
wait_host() {
  wait "$host_pid" || true
  grep -q "exit 0" host.log
}
# The dialog's window in $window; the screen point of its client origin in CX, CY.
wait_window() { wait_shown "$title" && client_origin "$client_width" "$client_height"; }
# A point of the dialog given in its 96-dpi client pixels, on the screen.
point() { xdotool mousemove $((CX + $1 * dpi / 96)) $((CY + $2 * dpi / 96)); }
click() {
  point "$1" "$2"
  xdotool click 1
  sleep 0.3
}
drag() {  # drag X1 Y1 X2 Y2: held and moved in steps, as a hand does
  point "$1" "$2"
  xdotool mousedown 1
  local i
  for i in $(seq 1 8); do
    sleep 0.03
    point "$1" $(($2 + ($4 - $2) * i / 8))
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
gone() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The gestures (the points of tests/e2e/windows_gestures.sh): the first
# row's check box; the page list's second row dropped on its fourth.
tick() { click 196 148; }
row_drag() { drag 240 164 240 196; }
gesture() {  # gesture NAME: made, then OK; the files kept in $work/NAME-DPI
  fresh "$1-$dpi"
  start_host
  wait_window || { fail "$1 at $dpi dpi: no dialog window"; return; }
  "$1"
  click 293 544
  if gone && wait_host; then :; else fail "$1 at $dpi dpi: OK did not close the dialog"; fi
}

for dpi in 96 144 192; do
  set_dpi "$dpi"
  log=$work/geometry-$dpi.xml
  cd "$work"  # the dialog's files and lock go there, not into the sources
  if VELKO_EXPECT_DPI=$dpi wine "$build/tests/win32_window/win32_window_test.exe" --gtest_filter='Win32Dpi.*' \
    --gtest_output="xml:$(winepath -w "$log")" </dev/null >"$work/geometry-$dpi.log" 2>&1; then
    pass "the window's geometry at $dpi dpi"
  else
    fail "the window's geometry at $dpi dpi"; cat "$work/geometry-$dpi.log" >&2
  fi
  client_width=$(grep -o 'client_width="[0-9]*"' "$log" | grep -o '[0-9]*' || echo $((440 * dpi / 96)))
  client_height=$(grep -o 'client_height="[0-9]*"' "$log" | grep -o '[0-9]*' || echo $((565 * dpi / 96)))
  if [ -n "$shots" ] && [ "$dpi" != 96 ]; then
    fresh shot
    start_host
    if wait_window; then
      import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/dialog-windows-${dpi}dpi.png"
      xdotool windowfocus "$window" key Escape 2>/dev/null || true
      gone || true
      wait_host || true
    fi
  fi
  [ "$dpi" = 144 ] && continue
  gesture tick
  gesture row_drag
done

for g in tick row_drag; do
  a=$work/$g-96 b=$work/$g-192
  if cmp -s "$a/VelkoProp.ini" "$b/VelkoProp.ini" && cmp -s "$a/VelkoUnused.ini" "$b/VelkoUnused.ini" &&
    cmp -s "$a/VelkoDir.ini" "$b/VelkoDir.ini" && ! cmp -s "$a/VelkoProp.ini" "$defaults/prop.ini"; then
    pass "$g with the real pointer at 192 dpi writes the bytes it writes at 96"
  else
    fail "$g at 192 dpi: the files differ from those at 96 (or nothing changed)"
    diff <(iconv -f cp932 -t utf-8 "$a/VelkoProp.ini") <(iconv -f cp932 -t utf-8 "$b/VelkoProp.ini") >&2 || true
  fi
done

cd "$root"
[ "$failures" = 0 ] || { echo "windows dpi: $failures failed" >&2; exit 1; }
echo "windows dpi: all passed"
