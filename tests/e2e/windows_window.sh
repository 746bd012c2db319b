# shellcheck shell=bash disable=SC2154 # defaults, title, window, X, Y, WIDTH, HEIGHT: windows_dialog.sh sets them
# The window's own behaviour with the real pointer and keys: where it is
# placed, and the rename editor's keys and warning. Sourced by
# windows_dialog.sh after windows_gestures.sh, whose helpers it uses.

# The rename editor open on the first property tab, through its menu's access key M.
open_rename_editor() {
  open_menu 218 $tab_y || return 1
  xdotool key m sleep 0.5
}
# The first page's key in [Def_Pages] of the property file.
first_page_name() { section VelkoProp.ini Def_Pages | head -1 | cut -d= -f1; }

# 16. Centred on the screen (1024 x 768, the Xvfb's) and within it, wherever
# the owner stands: at the top left corner and near the bottom right one.
for owner_at in "0 0" "900 700"; do
  fresh
  # shellcheck disable=SC2086 # the two numbers
  start_host --owner-at $owner_at
  if wait_window; then
    want_x=$(((1024 - WIDTH) / 2)) want_y=$(((768 - HEIGHT) / 2))
    if [ $((X - want_x)) -ge -1 ] && [ $((X - want_x)) -le 1 ] && [ $((Y - want_y)) -ge -1 ] &&
      [ $((Y - want_y)) -le 1 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ]; then
      pass "with the owner at $owner_at the dialog is centred on the screen ($X, $Y)"
    else
      fail "with the owner at $owner_at the dialog is at $X, $Y (${WIDTH}x$HEIGHT), not centred at $want_x, $want_y"
    fi
    escape || true
    wait_host || true
  else
    fail "no dialog with the owner at $owner_at"; cat host.log >&2
  fi
done

# 17. The rename editor's editing keys: "abcd" typed, BackSpace ("abc"), all
# copied and pasted at the end ("abcabc"), all cut and pasted twice; Enter
# confirms and OK writes the new name.
rename_keys() {
  open_rename_editor || return 1
  xdotool key ctrl+a sleep 0.1 type --delay 50 'abcd'
  xdotool key BackSpace ctrl+a ctrl+c sleep 0.1 key End ctrl+v ctrl+a ctrl+x sleep 0.1 key ctrl+v ctrl+v sleep 0.1
  xdotool key Return sleep 0.3
  ok_closes || return 1
  expect "the first page's name" "$(first_page_name)" "abcabcabcabc"
}
run_case "the rename editor's BackSpace, Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V edit, Enter confirms" rename_keys

# 18. An empty name: one warning; after it the focus is back in the editor,
# so the text typed next is the page's name.
visible_boxes() { xdotool search --onlyvisible --name "ページ名称変更エラー" 2>/dev/null | wc -l; }
empty_name() {
  open_rename_editor || return 1
  xdotool key ctrl+a BackSpace sleep 0.1 key Return
  local box=
  for _ in $(seq 1 30); do
    box=$(xdotool search --onlyvisible --name "ページ名称変更エラー" 2>/dev/null | head -1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { why="no warning for the empty name"; return 1; }
  sleep 0.5
  xdotool windowfocus "$box" key Return
  sleep 1
  [ "$(visible_boxes)" = 0 ] || { why="a second warning after the first"; xdotool key Return; }
  xdotool key ctrl+a sleep 0.1 type --delay 50 'xyz'
  xdotool key Return sleep 0.3
  ok_closes || return 1
  expect "the first page's name" "$(first_page_name)" "xyz"
}
run_case "an empty name gives one warning and the focus back to the editor" empty_name

# 19. The window enlarged by its bottom right corner, with the pointer: the
# group box's frame is drawn where it now is, and nothing of the old one
# stays (its right edge above the page control, its bottom edge left of it).
pixel() { import -window root -crop "1x1+$((CX + $1))+$((CY + $2))" +repage txt:- 2>/dev/null | tail -1 | awk '{ print $3 }'; }
old_frame_gone() {
  local right_before bottom_before
  right_before=$(pixel 431 20) bottom_before=$(pixel 12 516)
  [ "$right_before" != "$(pixel 425 20)" ] || { why="no frame to begin with at 431, 20"; return 1; }
  xdotool mousemove $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((X + WIDTH - 2 + 10 * step)) $((Y + HEIGHT - 2 + 8 * step))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 1
  local moved
  moved=$(xdotool getwindowgeometry --shell "$window" | grep WIDTH | cut -d= -f2)
  [ "$moved" -gt "$WIDTH" ] || { why="the window was not enlarged ($moved)"; return 1; }
  expect "the old right edge of the frame" "$(pixel 431 20)" "$(pixel 425 20)"
  expect "the old bottom edge of the frame" "$(pixel 12 516)" "$(pixel 12 530)"
  [ -n "$bottom_before" ] || why=${why:-"no pixel read"}
  escape || true
  wait_host || true
  [ -z "$why" ]
}
run_case "after the window is enlarged no piece of the old frame stays" old_frame_gone
