#!/usr/bin/env bash
# The DLL's file names on systems of other ANSI code pages, and names from
# the root or in folders, under wine on a virtual X server:
#   tests/e2e/windows_code_pages.sh BUILD_DIR [SCREENSHOT_FOLDER]
# Wine takes the ANSI code page from the locale: ja_JP.UTF-8 gives 932,
# en_US.UTF-8 gives 1252. The locales are compiled into a folder of this run
# (LOCPATH), nothing of the system changes. Each host call is closed with Esc
# in an empty folder, so that the library writes its default files; the
# host then opens each name with its own fopen, and the files must hold the
# same bytes as with ASCII names. The close question is shot on both code
# pages (close-question-windows-acp932.png and -acp1252.png), into
# SCREENSHOT_FOLDER when given, else into BUILD_DIR. Runs in the prefix of
# WINEPREFIX.
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
defaults=$root/tests/fixtures/defaults
shots=$(cd "${2:-$1}" && pwd)
: "${WINEPREFIX:?a wine prefix made with wineboot -i}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
title="ウィンドウカスタマイズ"

work=$(mktemp -d /tmp/velko-acp-XXXXXX)
# shellcheck source=tests/e2e/wine_display.sh
source "$root/tests/e2e/wine_display.sh"
cleanup() {
  display_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

export LOCPATH=$work/locales
mkdir -p "$LOCPATH"
for locale in ja_JP en_US; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" >/dev/null 2>&1 || true
  [ -d "$LOCPATH/$locale.UTF-8" ] || { echo "cannot compile the locale $locale.UTF-8 (package locales)" >&2; exit 1; }
done

start_display 1024x768

map_fonts Tahoma "MS Sans Serif"

absolute=$(winepath -w "$work/elsewhere" 2>/dev/null | tr -d '\r')
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "passed: $*"; }

fresh() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$build/src/lib/VelkoCustmLib.dll" "$build/tools/velko_host.exe" "$work/run/"
  cd "$work/run"
}

# run LANG BOXES NAME...: the host for three names in the locale LANG, its
# BOXES error boxes answered with Enter, closed with Esc; its output in host.log.
run_host() {
  local lang=$1 boxes=$2
  shift 2
  (LANG=$lang LC_ALL=$lang timeout 120 wine velko_host.exe --open-files "$@" </dev/null >host.log 2>&1; echo "exit $?" >>host.log) &
  local pid=$!
  local ok=0
  for _ in $(seq 1 "$boxes"); do
    wait_shown "読み込みエラー" && press_until_gone Return "読み込みエラー" || ok=1
  done
  wait_shown "$title" && press_until_gone Escape "$title" || ok=1
  wait "$pid" || true
  grep -q "exit 0" host.log && [ "$ok" = 0 ]
}

acp_of() { grep -o 'ANSI code page [0-9]*' host.log | grep -o '[0-9]*$'; }

# Each name found by the host's fopen, and the files (Unix names FILE...)
# holding the default bytes, which the ASCII-named run holds too.
found_with_defaults() {
  [ "$(tr -d '\r' <host.log | grep -c 'bytes$')" = 3 ] || return 1
  cmp -s "$1" "$defaults/prop.ini" && cmp -s "$2" "$defaults/unused.ini" && cmp -s "$3" "$defaults/dir.ini"
}

# case LANG ACP WHAT PROP UNUSED DIR [FOLDER...]: names as wine passes them
# (UTF-8 here, the ANSI code page in the host); FOLDERs made first.
case_names() {
  local lang=$1 acp=$2 what=$3 prop=$4 unused=$5 dir=$6
  shift 6
  fresh
  for folder in "$@"; do mkdir -p "$folder"; done
  if run_host "$lang" 0 "$prop" "$unused" "$dir"; then
    local unix=()
    # A name from the root is the folder of this run as wine names it.
    for n in "$prop" "$unused" "$dir"; do unix+=("$(printf '%s' "${n/#"$absolute"/$work/elsewhere}" | tr '\\' '/')"); done
    if [ "$(acp_of)" != "$acp" ]; then
      fail "$what: the host ran with ANSI code page $(acp_of), not $acp"
    elif found_with_defaults "${unix[@]}"; then
      pass "$what (ANSI code page $acp)"
    else
      fail "$what: $(tr -d '\r' <host.log | tr '\n' ' ')"; ls -R >&2
    fi
  else
    fail "$what: the dialog did not close"; cat host.log >&2
  fi
}

for pair in "ja_JP.UTF-8 932" "en_US.UTF-8 1252"; do
  set -- $pair
  case_names "$1" "$2" "ASCII names" Prop.ini Unused.ini Dir.ini
  case_names "$1" "$2" "ASCII names in a subfolder" 'sub\Prop.ini' 'sub/Unused.ini' Dir.ini sub
done
case_names ja_JP.UTF-8 932 "Japanese names" "画像プロパティ.ini" "未使用項目.ini" "表示.ini"
case_names ja_JP.UTF-8 932 "Japanese names in a Japanese folder" '表示\画像.ini' '表示\未使用.ini' "予定.ini" "表示"
case_names en_US.UTF-8 1252 "accented names" "Réglages.ini" "Inutilisés.ini" "Répertoire.ini"
case_names en_US.UTF-8 1252 "accented names in an accented folder" 'Données\Réglages.ini' 'Données\Inutilisés.ini' "Çà.ini" "Données"

# Names from the root: the drive letter wine gives the folder.
mkdir -p "$work/elsewhere"
case_names ja_JP.UTF-8 932 "names from the root" "$absolute\\Prop.ini" "$absolute\\Unused.ini" Dir.ini
if [ -f "$work/elsewhere/Prop.ini" ] && [ -f "$work/elsewhere/Unused.ini" ]; then
  pass "the files from the root are where the names lead"
else
  fail "no files in $work/elsewhere"
fi

# A folder that is not there: one box for its side, nothing of it written;
# the other side is written as always.
fresh
if run_host ja_JP.UTF-8 1 'nosuch\Prop.ini' 'nosuch\Unused.ini' Dir.ini &&
  [ ! -e nosuch ] && cmp -s Dir.ini "$defaults/dir.ini" && [ "$(tr -d '\r' <host.log | grep -c 'not found$')" = 2 ]; then
  pass "a folder that is not there: one box, nothing of its side written"
else
  fail "a folder that is not there: $(tr -d '\r' <host.log | tr '\n' ' ')"; ls -R >&2
fi

# The close question on each code page: a tick on the first row's check
# box, then Esc; the box is shot and answered Yes, and nothing is written.
# The system's caption and message-box faces are mapped: on 1252 too the
# question reads in Japanese, not in empty boxes, and then its box is the
# size it is on 932, fitted to the same text in the same face. Wine sets
# the system's faces of the code page again when it meets another one
# ("MS Shell Dlg" becomes Tahoma), and takes one substitute, not a chain:
# the faces are mapped again in the locale of the run.
question="終了確認"
close_question() {  # LANG ACP
  local lang=$1 acp=$2 shot=$shots/close-question-windows-acp$2.png
  (export LANG=$lang LC_ALL=$lang; map_fonts Tahoma "MS Sans Serif")
  fresh
  (LANG=$lang LC_ALL=$lang timeout 120 wine velko_host.exe --open-files Prop.ini Unused.ini Dir.ini </dev/null >host.log 2>&1
    echo "exit $?" >>host.log) &
  local pid=$! asked=1
  if wait_shown "$title"; then
    client_origin 440 565
    xdotool mousemove $((CX + 196)) $((CY + 148)) click 1
    sleep 0.5
    xdotool windowfocus "$window" key Escape 2>/dev/null || true
    if wait_shown "$question"; then
      import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
      echo "${WIDTH}x${HEIGHT}" >"$work/question-$acp"
      press_until_gone y "$question" && asked=0
    fi
  fi
  [ "$asked" = 0 ] || { wait_shown "$title" && press_until_gone Escape "$title"; } || true
  wait "$pid" || true
  if [ "$asked" = 0 ] && grep -q "exit 0" host.log && [ "$(acp_of)" = "$acp" ] && ! ls ./*.ini >/dev/null 2>&1; then
    pass "the close question on ANSI code page $acp, answered Yes, writes nothing: $shot"
  else
    fail "the close question on ANSI code page $acp: $(tr -d '\r' <host.log | tr '\n' ' ')"; ls >&2
  fi
}
close_question ja_JP.UTF-8 932
close_question en_US.UTF-8 1252
if [ -s "$work/question-932" ] && cmp -s "$work/question-932" "$work/question-1252"; then
  pass "the close question's box is $(cat "$work/question-932") on both code pages"
else
  fail "the close question's box: $(cat "$work/question-932" 2>/dev/null) on 932, $(cat "$work/question-1252" 2>/dev/null) on 1252"
fi

cd "$root"
[ "$failures" = 0 ] || { echo "windows code pages: $failures failed" >&2; exit 1; }
echo "windows code pages: all passed"
