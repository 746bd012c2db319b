# shellcheck shell=bash disable=SC2154  # work comes from the sourcing script
# Sourced by the scripts that run the DLL under wine on a virtual X server of
# their own. Needs `work` (the run's scratch folder) and WINEPREFIX (made with
# wineboot -i). `display_cleanup` belongs in the caller's EXIT trap.

xvfb_pid=

# A wine server started without a display cannot make windows: ours runs on
# the Xvfb of start_display. On the way out the caller gets one without a
# display again, its services started, so that later wine processes do not
# hold its pipes.
restart_wine() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1 || true
}

# start_display WIDTHxHEIGHT: a display of our own (the server picks a free
# number and tells it, so two runs side by side never share one), the wine
# server moved onto it.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  restart_wine
}

# wait_shown TITLE: the shown window of that title in $window (the window
# of a dialog just closed may still exist, hidden), its place and size in
# X, Y, WIDTH and HEIGHT; waits up to 20 s for it, then half a second for
# it to be drawn.
wait_shown() {
  window=
  local geometry=
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) && break
    sleep 0.1
  done
  [ -n "$geometry" ] || return 1
  sleep 0.5
  eval "$geometry"
}

# client_origin WIDTH HEIGHT: the screen point of the client area (of that
# size) of the window wait_shown found, in CX and CY. Wine draws the frame
# itself, as wide left, right and below.
client_origin() {
  local border=$(((WIDTH - $1) / 2))
  CX=$((X + border))
  CY=$((Y + HEIGHT - $2 - border))
}

# press_until_gone KEY TITLE: KEY sent to $window until it is gone from the
# screen (the first may come before it has the focus; a window shown next
# may have the same title).
press_until_gone() {
  for _ in $(seq 1 20); do
    xdotool windowfocus "$window" key "$1" 2>/dev/null || true
    for _ in $(seq 1 10); do
      xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$window" || return 0
      sleep 0.1
    done
  done
  return 1
}

display_cleanup() {
  unset DISPLAY
  restart_wine
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# map_fonts [FACE...]: without these substitutes wine draws the Japanese
# texts as empty boxes; the dialog's faces always, and the faces named (the
# system's caption and message-box faces on a system that is not Japanese).
# Xvfb has no window manager: unmanaged windows spare wine its wait for one
# (2 s at every window hidden).
map_fonts() {
  local faces='"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n"MS Shell Dlg"="IPAPGothic"\r\n"MS Shell Dlg 2"="IPAPGothic"\r\n'
  local face
  for face in "$@"; do faces+="\"$face\"=\"IPAPGothic\"\\r\\n"; done
  printf "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\\\Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\FontSubstitutes]\r\n${faces}\r\n[HKEY_CURRENT_USER\\\\Software\\\\Wine\\\\X11 Driver]\r\n\"Managed\"=\"N\"\r\n" |
    iconv -f utf-8 -t utf-16 >"$work/fonts.reg"
  wine regedit /S "$work/fonts.reg" </dev/null >/dev/null 2>&1
}
