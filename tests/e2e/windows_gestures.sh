# shellcheck shell=bash disable=SC2154 # defaults, title, window, CX, CY: windows_dialog.sh sets them
# The gestures of the Windows dialog made with the real pointer and keys,
# through the window system, each one checked by what OK then writes (or by a
# later click that changes the files only if the gesture worked). Sourced by
# windows_dialog.sh after its own sections: it uses that script's display,
# wine server, host and helpers (fresh, start_host, wait_window, wait_host,
# pass, fail).

# Points of the dialog's client area (440 x 565 at 96 dpi, the fonts the
# set-up maps). The lists have the shared geometry: a 2 px frame, a 17 px
# header, then 16 px rows; in the page list and the unused list, which stand
# side by side at the same height, the first row spans y = 141..156.
row_y() { echo $((148 + 16 * $1)); }
list_x=240               # the page list's captions
unused_x=80              # the unused list's captions
tab_y=108                # the property tabs: 0 at x 218, 1 at 281, 2 at 340 (partly shown)
splitter_x=145 splitter_y=300
ok_x=293 ok_y=544
add_x=161 add_y=249      # the arrow buttons between the unused list and the pages
del_x=161 del_y=322
dir_tab_x=216 dir_tab_y=44

# ---- The pointer, in client coordinates

point() {
  at_x=$1 at_y=$2
  xdotool mousemove $((CX + at_x)) $((CY + at_y))
}
click() {  # click X Y [BUTTON]
  point "$1" "$2"
  xdotool click "${3:-1}"
  sleep 0.3
}
# Moves with the button held in short steps, as a hand does: the window gets
# real motion messages beyond the drag threshold. Waits WAIT s at the end.
glide() {  # glide X Y [WAIT]
  local from_x=$at_x from_y=$at_y i steps=8
  for i in $(seq 1 $steps); do
    sleep 0.03
    point $((from_x + ($1 - from_x) * i / steps)) $((from_y + ($2 - from_y) * i / steps))
  done
  sleep "${3:-0.1}"
}
press() {  # press X Y [HOLD]: the left button down there, held HOLD s
  point "$1" "$2"
  xdotool mousedown 1
  sleep "${3:-0}"
}
release() {
  xdotool mouseup 1
  sleep 0.3
}
drag() {  # drag X1 Y1 X2 Y2 [HOLD]
  press "$1" "$2" "${5:-0}"
  glide "$3" "$4"
  release
}

# ---- The files (each check keeps the first difference in $why)

# The lines of one section of an INI file, in UTF-8, without the blank line.
section() { iconv -f cp932 -t utf-8 "$1" | tr -d '\r' | awk -v s="[$2]" '$0 == s { on = 1; next } /^\[/ { on = 0 } on && NF'; }
keys() { section "$1" "$2" | cut -d= -f1 | paste -sd' '; }
# Everything of the file but that section.
others() { iconv -f cp932 -t utf-8 "$1" | tr -d '\r' | awk -v s="[$2]" '$0 == s { off = 1; next } /^\[/ { off = 0 } !off'; }
# The file holds the defaults but in that section.
rest_default() {  # rest_default FILE DEFAULT SECTION
  [ "$(others "$1" "$3")" = "$(others "$defaults/$2" "$3")" ] || why=${why:-"$1 changed outside [$3]"}
}
unchanged() {  # unchanged FILE DEFAULT
  cmp -s "$1" "$defaults/$2" || why=${why:-"$1 changed"}
}
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || why=${why:-"$1: [$2], expected [$3]"}
}

# ---- One case

gone() {  # gone TENTHS: the dialog is gone within that time
  for _ in $(seq 1 "$1"); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# OK closes the dialog and the call returns; when OK cannot (nothing
# changed), the dialog is closed with Esc, answering Yes, and the case fails.
ok_closes() {
  click $ok_x $ok_y
  if gone 50; then
    wait_host && return 0
    why="the host failed"; return 1
  fi
  why="OK did not close the dialog: the gesture changed nothing"
  for _ in 1 2 3; do
    xdotool windowfocus "$window" key Escape 2>/dev/null || true
    sleep 0.5
    xdotool key y
    gone 20 && break
  done
  wait_host || true
  return 1
}
# The visible popup menu: its place and size in MX, MY, MW, MH.
popup_menu() {
  local w
  for _ in $(seq 1 30); do
    for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
      [ "$w" = "$window" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed 's/^/M/')" || continue
      [ "${MWIDTH:-0}" -lt 400 ] || continue
      MW=$MWIDTH MH=$MHEIGHT
      return 0
    done
    sleep 0.1
  done
  return 1
}

# A right click there and the item menu open; the menu closes when it does not.
open_menu() {  # open_menu X Y
  click "$1" "$2" 3
  popup_menu && return 0
  why="no menu after the right click"
  xdotool key Escape
  return 1
}

# run_case DESCRIPTION FUNCTION: a host of its own for the function, which
# drives the dialog and checks the files; says why in $why when they differ.
run_case() {
  local started
  started=$(date +%s%N)
  fresh
  start_host
  if ! wait_window; then
    fail "$1: no dialog window"; cat host.log >&2
    return
  fi
  why=
  if "$2" && [ -z "$why" ]; then
    pass "$1 ($((($(date +%s%N) - started) / 1000000)) ms)"
  else
    fail "$1: ${why:-its check failed}"
  fi
}

# ---- The cases

# 6. A row pressed and dragged two rows down, dropped there.
row_drag() {
  local k
  read -ra k <<<"$(keys "$defaults/prop.ini" PatInfo)"
  drag $list_x "$(row_y 1)" $list_x "$(row_y 3)"
  ok_closes || return 1
  expect "[PatInfo]" "$(keys VelkoProp.ini PatInfo)" "${k[0]} ${k[2]} ${k[3]} ${k[1]} ${k[*]:4}"
  rest_default VelkoProp.ini prop.ini PatInfo
  unchanged VelkoUnused.ini unused.ini
  unchanged VelkoDir.ini dir.ini
}
run_case "a row dragged onto the row two below moves there" row_drag

# 7. The first row of a list longer than the list held at the bottom edge:
# the list scrolls to its end; dropped on the last row it goes last.
row_drag_scrolled() {
  local first rest
  first=$(keys "$defaults/prop.ini" ScanInfo | cut -d' ' -f1)
  rest=$(keys "$defaults/prop.ini" ScanInfo | cut -d' ' -f2-)
  click 281 $tab_y  # the second tab: 25 rows, 23 shown
  press $list_x "$(row_y 0)"
  glide $list_x 490 1.5  # 5 pixels above the list's bottom edge
  glide $list_x 478      # onto the last row, now shown at the bottom
  release
  ok_closes || return 1
  expect "[ScanInfo]" "$(keys VelkoProp.ini ScanInfo)" "$rest $first"
  rest_default VelkoProp.ini prop.ini ScanInfo
  unchanged VelkoUnused.ini unused.ini
}
run_case "a row held at the list's bottom edge scrolls it and drops on the last row" row_drag_scrolled

# The user's page sections in the order the file has them.
page_sections() { iconv -f cp932 -t utf-8 "$1" | tr -d '\r' | grep '^\[' | grep -v '^\[Default_' | tr -d '[]' | paste -sd' '; }
sorted_lines() { iconv -f cp932 -t utf-8 "$1" | tr -d '\r' | grep . | sort; }
# The pages of the file in the order of the tags (the tab sheets' places).
pages_in_order() {  # pages_in_order TAG...
  local d s
  read -ra d <<<"$(keys "$defaults/prop.ini" Detail_Pages)"
  read -ra s <<<"$(page_sections "$defaults/prop.ini" | cut -d' ' -f4-)"
  local def="" detail="" items=""
  for t in "$@"; do
    [ "$t" -lt 7 ] && def+="${d[$t]} "  # the default page set has seven pages
    detail+="${d[$t]} "
    items+="${s[$t]} "
  done
  expect "[Def_Pages]" "$(keys VelkoProp.ini Def_Pages)" "${def% }"
  expect "[Detail_Pages]" "$(keys VelkoProp.ini Detail_Pages)" "${detail% }"
  expect "the page sections" "$(page_sections VelkoProp.ini)" "Property_Version Def_Pages Detail_Pages ${items% }"
  # Nothing but the order changed.
  [ "$(sorted_lines VelkoProp.ini)" = "$(sorted_lines "$defaults/prop.ini")" ] || why=${why:-"lines of VelkoProp.ini changed"}
}

# 8. The first tab held a little and dropped on the third.
tab_drag() {
  drag 218 $tab_y 340 $tab_y 0.4
  ok_closes || return 1
  pages_in_order 1 2 0 3 4 5 6 7
  unchanged VelkoUnused.ini unused.ini
}
run_case "a tab held and dropped on the third tab moves its page there" tab_drag

# 9. The first tab held beyond the strip's right end: the strip scrolls to
# its last tab, where it is dropped.
tab_drag_scrolled() {
  press 218 $tab_y 0.2
  glide 420 $tab_y 3  # right of the page control, over the group box
  glide 300 $tab_y    # onto the last tab
  release
  ok_closes || return 1
  pages_in_order 1 2 3 4 5 6 7 0
}
run_case "a tab held right of the strip scrolls it and drops on the last tab" tab_drag_scrolled

# 10. The splitter dragged 80 pixels right: a click where the page list's
# rows were now picks a row of the widened unused list, and the arrow
# button, moved with its panel, puts it on the page.
splitter_drag() {
  drag $splitter_x $splitter_y $((splitter_x + 80)) $splitter_y
  click 194 "$(row_y 3)"  # was on the check box of the page list's fourth row
  click $((add_x + 80)) $add_y
  ok_closes || return 1
  local moved
  moved=$(section "$defaults/unused.ini" Unused_List | sed -n 4p)
  expect "[Unused_List]" "$(section VelkoUnused.ini Unused_List)" "$(section "$defaults/unused.ini" Unused_List | sed 4d)"
  expect "[PatInfo]" "$(section VelkoProp.ini PatInfo)" "$(section "$defaults/prop.ini" PatInfo)"$'\n'"$moved"
  rest_default VelkoProp.ini prop.ini PatInfo
  rest_default VelkoUnused.ini unused.ini Unused_List
}
run_case "after a splitter drag a click on the widened list and the moved arrow button move a row" splitter_drag

# A band drawn from the empty space below the rows up to the eleventh row.
band_to_row_10() { drag 380 470 260 "$(row_y 10)"; }

# 11. The rubber band selects the last four rows; the left arrow button
# moves all four into the unused list.
band_and_button() {
  band_to_row_10
  click $del_x $del_y
  ok_closes || return 1
  expect "[PatInfo]" "$(section VelkoProp.ini PatInfo)" "$(section "$defaults/prop.ini" PatInfo | head -10)"
  expect "[Unused_List]" "$(keys VelkoUnused.ini Unused_List)" \
    "$(keys "$defaults/unused.ini" Unused_List) $(section "$defaults/prop.ini" PatInfo | tail -4 | cut -d= -f1 | paste -sd' ')"
  rest_default VelkoProp.ini prop.ini PatInfo
  rest_default VelkoUnused.ini unused.ini Unused_List
}
run_case "a rubber band from the empty space selects four rows and the arrow button moves all" band_and_button

# The section with the last field (the tick) of the given lines (1-based) set to 0.
unticked() {  # unticked FILE SECTION LINE...
  local lines
  lines=$(printf '%s\n' "${@:3}" | paste -sd'|')
  section "$1" "$2" | awk -v l="^($lines)\$" '{ if (NR ~ l) sub(/,1$/, ",0"); print }'
}

# 12. A right click on a row opens the item menu; its access key U hides the row.
menu_key() {
  open_menu $list_x "$(row_y 2)" || return 1
  xdotool key u sleep 0.3
  ok_closes || return 1
  expect "[PatInfo]" "$(section VelkoProp.ini PatInfo)" "$(unticked "$defaults/prop.ini" PatInfo 3)"
  rest_default VelkoProp.ini prop.ini PatInfo
}
run_case "a right click opens the item menu and its key U hides the row" menu_key

# 13. The rubber band's four rows, a right click on one of them, and a click
# on the menu's second item (hide) hides all four.
band_and_menu_click() {
  band_to_row_10
  open_menu $list_x "$(row_y 11)" || return 1
  # Two items of equal height: the second in the lower half.
  xdotool mousemove $((MX + MW / 3)) $((MY + MH * 3 / 4)) click 1 sleep 0.3
  ok_closes || return 1
  expect "[PatInfo]" "$(section VelkoProp.ini PatInfo)" "$(unticked "$defaults/prop.ini" PatInfo 11 12 13 14)"
  rest_default VelkoProp.ini prop.ini PatInfo
}
run_case "the item menu's hide item, clicked, hides every row of a rubber band" band_and_menu_click

# 15. Type-ahead: in the unused list, "a" finds the first caption that starts
# with it and a second "a" the next; the right arrow button puts that row on
# the page.
type_ahead() {
  click $unused_x "$(row_y 0)"
  xdotool type --delay 100 aa
  sleep 0.3
  click $add_x $add_y
  ok_closes || return 1
  local found
  found=$(section "$defaults/unused.ini" Unused_List | grep -m 2 '^Adaptive' | tail -1)
  expect "[Unused_List]" "$(section VelkoUnused.ini Unused_List)" \
    "$(section "$defaults/unused.ini" Unused_List | grep -vxF "$found")"
  expect "[PatInfo]" "$(section VelkoProp.ini PatInfo)" "$(section "$defaults/prop.ini" PatInfo)"$'\n'"$found"
  rest_default VelkoProp.ini prop.ini PatInfo
  rest_default VelkoUnused.ini unused.ini Unused_List
}
run_case "typed letters in the unused list find a row, and the arrow button moves it" type_ahead

# 14. On the directory tab the item menu has the alignment items: R aligns
# the row right.
dir_menu_key() {
  click $dir_tab_x $dir_tab_y
  open_menu 100 "$(row_y 2)" || return 1
  xdotool key r sleep 0.3
  ok_closes || return 1
  expect "[PatientDir]" "$(section VelkoDir.ini PatientDir)" \
    "$(section "$defaults/dir.ini" PatientDir | sed '3s/^\([^=]*\)=0,/\1=2,/')"
  rest_default VelkoDir.ini dir.ini PatientDir
  unchanged VelkoProp.ini prop.ini
}
run_case "on the directory tab the item menu's key R aligns the row right" dir_menu_key
