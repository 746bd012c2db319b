#!/usr/bin/env bash
# The Windows DLL as a Windows host loads it, under wine on a virtual X server:
#   tests/e2e/windows_dialog.sh BUILD_DIR [SCREENSHOT.png]
# BUILD_DIR holds src/lib/VelkoCustmLib.dll and tools/velko_host.exe. Runs in
# the wine prefix of WINEPREFIX (made with wineboot -i beforehand); maps the
# dialog's fonts to IPA P Gothic there. Starts and stops its own Xvfb.
set -euo pipefail
build=$(cd "$1" && pwd)
shot=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
defaults=$root/tests/fixtures/defaults
: "${WINEPREFIX:?a wine prefix made with wineboot -i}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
title="ウィンドウカスタマイズ"

work=$(mktemp -d /tmp/velko-dll-XXXXXX)
# shellcheck source=tests/e2e/wine_display.sh
source "$root/tests/e2e/wine_display.sh"
cleanup() {
  display_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

start_display 1024x768

map_fonts

cp "$build/src/lib/VelkoCustmLib.dll" "$build/tools/velko_host.exe" "$work/"
convert -size 32x32 xc:'#2060c0' "$work/Lumaro.ico"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "passed: $*"; }

# A fresh folder for one run of the host.
fresh() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$work"/VelkoCustmLib.dll "$work"/velko_host.exe "$work"/Lumaro.ico "$work/run/"
  cd "$work/run"
}

# Starts the host in the background; its output goes to host.log.
start_host() {
  (timeout 120 wine velko_host.exe "$@" </dev/null >host.log 2>&1; echo "exit $?" >>host.log) &
  host_pid=$!
}

# Waits for the dialog's window; its id in $window, its place in X, Y.
# The dialog's window in $window; the screen point of its 440 x 565 client area in CX, CY.
wait_window() { wait_shown "$title" && client_origin 440 565; }
# Sends Esc to the dialog until it is gone.
escape() { press_until_gone Escape "$title"; }

wait_host() {
  wait "$host_pid" || true
  grep -q "exit 0" host.log
}

same_as_defaults() {
  cmp -s VelkoProp.ini "$defaults/prop.ini" && cmp -s VelkoUnused.ini "$defaults/unused.ini" &&
    cmp -s VelkoDir.ini "$defaults/dir.ini"
}

# 0. The controls driven with window messages: the notifications' order.
# The suites run in the scratch folder: a dialog they show locks the folder it runs in.
mkdir -p "$work/suites"
cd "$work/suites"
if wine "$build/tests/win32_window/win32_window_test.exe" --gtest_brief=1 </dev/null >"$work/window_test.log" 2>&1; then
  pass "win32_window_test: $(grep -o '[0-9]* tests\?' "$work/window_test.log" | tail -1) of the Win32 controls"
else
  fail "win32_window_test"; cat "$work/window_test.log" >&2
fi
# The gesture scripts every toolkit runs, on the Win32 controls.
if wine "$build/tests/toolkit/win32_conformance_tests.exe" --gtest_brief=1 </dev/null >"$work/conformance.log" 2>&1; then
  pass "win32_conformance_tests: $(grep -o '[0-9]* tests\?' "$work/conformance.log" | tail -1) of the gesture scripts"
else
  fail "win32_conformance_tests"; cat "$work/conformance.log" >&2
fi

# 0b. The same window read through Microsoft Active Accessibility: every control named.
if wine "$build/tests/win32_window/win32_msaa_test.exe" --gtest_brief=1 </dev/null >"$work/msaa_test.log" 2>&1; then
  pass "win32_msaa_test: $(grep -o '[0-9]* tests\?' "$work/msaa_test.log" | tail -1) of oleacc's names"
else
  fail "win32_msaa_test"; cat "$work/msaa_test.log" >&2
fi

# 1. Both functions found; GetVersionNo writes exactly seven bytes.
fresh
if wine velko_host.exe --version-only </dev/null 2>/dev/null | tr -d '\r' | grep -qx "VelkoCustmLib 1.9.2.2 (7 bytes written)"; then
  pass "GetVersionNo writes the 7 bytes 1.9.2.2"
else
  fail "GetVersionNo"
fi

# 2. No files, closed with Esc: the defaults are written byte for byte.
fresh
started=$(date +%s%N)
start_host
if wait_window && escape && wait_host; then
  ms=$((($(date +%s%N) - started) / 1000000))
  if same_as_defaults; then pass "Esc without files leaves the defaults (show + Esc: ${ms} ms)"; else fail "files after Esc differ from tests/fixtures/defaults"; fi
else
  fail "the dialog did not close on Esc"; cat host.log >&2
fi

# 3. Real input: a click on the first row's check box unticks it; OK writes that line.
fresh
start_host
if wait_window; then
  [ -n "$shot" ] && import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
  xdotool mousemove $((CX + 196)) $((CY + 148)) click 1
  sleep 0.5
  xdotool mousemove $((CX + 293)) $((CY + 544)) click 1
  if wait_host; then
    changed=$(diff <(iconv -f cp932 -t utf-8 VelkoProp.ini) <(iconv -f cp932 -t utf-8 "$defaults/prop.ini") | grep '^[<>]' | tr -d '\r' || true)
    expected=$'< 患者番号=4,16,1,1,0\n> 患者番号=4,16,1,1,1'
    if [ "$changed" = "$expected" ] && cmp -s VelkoUnused.ini "$defaults/unused.ini" && cmp -s VelkoDir.ini "$defaults/dir.ini"; then
      pass "a click on a check box and OK write the changed line"
    else
      fail "after the tick and OK: $changed"
    fi
  else
    fail "OK did not close the dialog"; cat host.log >&2
  fi
else
  fail "no dialog window"
fi

# 4. The dialog is not blank: many colours, and the Japanese texts drawn.
if [ -n "$shot" ]; then
  colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
  if [ "$colours" -ge 8 ]; then pass "screenshot with $colours colours: $shot"; else fail "blank screenshot ($colours colours)"; fi
fi

# 5. Owned by the host's window, called twice in one process; the owner is usable after each.
fresh
start_host --owner --twice
if wait_window && escape && wait_window && escape && wait_host &&
  [ "$(grep -c 'dialog closed, owner enabled' host.log)" = 2 ]; then
  pass "owned by the host's window, a second call works"
else
  fail "owner or second call"; cat host.log >&2
fi

# 6 and on: the gestures, each checked by the files OK writes.
# shellcheck source=tests/e2e/windows_gestures.sh
source "$root/tests/e2e/windows_gestures.sh"
# shellcheck source=tests/e2e/windows_window.sh
source "$root/tests/e2e/windows_window.sh"

cd "$root"
[ "$failures" = 0 ] || { echo "windows dialog: $failures failed" >&2; exit 1; }
echo "windows dialog: all passed"
