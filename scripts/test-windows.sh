#!/usr/bin/env bash
# Builds the Windows configurations (MinGW-w64, i686 and x86_64) and runs
# their test suites under wine, in a fresh wine prefix made for this run;
# then checks that both builds and the Linux one read and write code page
# 932 with the same table, and that velko-settings prints the same bytes on
# each of them.
# Each build is a preset of CMakePresets.json (windows-<arch>, and
# linux-core for the Linux side), which holds its folder, its options and
# the wine settings of its tests; the prefix is this run's (WINEPREFIX).
#   VELKO_WINDOWS_ARCHS="i686 x86_64"   the configurations (presets windows-<arch>)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VELKO_JOBS:-$(nproc)}
archs=${VELKO_WINDOWS_ARCHS:-"i686 x86_64"}
# The build folder of preset windows-<arch> (binaryDir in CMakePresets.json).
build_of() { echo "$root/build-win$([ "$1" = i686 ] && echo 32 || echo 64)"; }

prefix=$(mktemp -d /tmp/velko-wine-XXXXXX)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# One wine server for the whole run, with the prefix's services started now:
# processes wine starts later would otherwise hold CTest's output open.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

for arch in $archs; do
  echo "-- windows $arch"
  build=$(build_of "$arch")
  cmake --preset "windows-$arch" >/dev/null
  cmake --build --preset "windows-$arch" -j "$jobs"
  ctest --preset "windows-$arch" -j "$jobs"
  echo "-- windows $arch: the DLL in a Windows host, under wine on Xvfb"
  tests/e2e/windows_dialog.sh "$build" "$build/dialog-windows.png"
  echo "-- windows $arch: the dialog at 96, 144 and 192 dpi"
  tests/e2e/windows_dpi.sh "$build"
  echo "-- windows $arch: names on ANSI code pages 932 and 1252, names from the root"
  tests/e2e/windows_code_pages.sh "$build"
  echo "-- windows $arch: the ZIP, and hosts linked against its import libraries"
  tests/package/windows_package.sh "$build" "$arch"
done

echo "-- code page 932 table: Linux and Windows"
linux=$root/build-core
cmake --preset linux-core >/dev/null
cmake --build --preset linux-core -j "$jobs" --target cp932_table_dump
"$linux/tests/text/cp932_table_dump" >"$prefix/linux.txt"
for arch in $archs; do
  build=$(build_of "$arch")
  wine "$build/tests/text/cp932_table_dump.exe" </dev/null 2>/dev/null | tr -d '\r' >"$prefix/$arch.txt"
  if ! diff -q "$prefix/linux.txt" "$prefix/$arch.txt" >/dev/null; then
    diff "$prefix/linux.txt" "$prefix/$arch.txt" | head -40 || true
    echo "the code page 932 tables of Linux and Windows $arch differ" >&2
    exit 1
  fi
done
echo "-- velko-settings: Linux and Windows"
cmake --build --preset linux-core -j "$jobs" --target velko-settings
# Copies of the fixtures: the program runs where no test folder is touched.
mkdir -p "$prefix/cases"
cp -r tests/fixtures/defaults tests/fixtures/migration/* "$prefix/cases/"
run() {  # run OUT PROGRAM ARGS...: standard output, then error, then the exit status
  local out=$1; shift
  local status=0
  "$@" >"$out.out" 2>"$out.err" </dev/null || status=$?
  echo "$status" >>"$out.err"
}
# Runs velko-settings with the words on Linux and on each Windows build;
# stops at the first difference in what they print. label names the run.
same_everywhere() {
  local label=$1; shift
  run "$prefix/linux" "$linux/src/cli/velko-settings" "$@"
  for arch in $archs; do
    build=$(build_of "$arch")
    run "$prefix/$arch" wine "$build/src/cli/velko-settings.exe" "$@"
    for part in out err; do
      if ! cmp -s "$prefix/linux.$part" "$prefix/$arch.$part"; then
        diff "$prefix/linux.$part" "$prefix/$arch.$part" | head -20 || true
        # What Windows printed, its control characters shown, and its exit status (the last line of err).
        for shown in out err; do
          echo "-- Windows $arch, standard $shown ($(wc -l <"$prefix/$arch.$shown") lines):"
          head -c 2000 "$prefix/$arch.$shown" | cat -A | head -20
        done
        echo "velko-settings $label: Linux and Windows $arch differ" >&2
        exit 1
      fi
    done
  done
}
for folder in "$prefix"/cases/*; do
  for command in check "check --json" "check --strict" show "show --json" diff "migrate --dry-run" \
    "set --dry-run column 3 FOV off + rename 1 Patient --"; do
    # shellcheck disable=SC2086 # the command's words
    same_everywhere "$command in $(basename "$folder")" --dir "$folder" $command prop.ini unused.ini dir.ini
  done
done
# The commands of two folders, named from the folder of the cases.
cd "$prefix/cases"
for folder in *; do
  for command in "check --strict defaults $folder" "check --json defaults $folder" "diff defaults $folder" \
    "diff --raw defaults $folder" "apply --check defaults --dir $folder"; do
    # shellcheck disable=SC2086
    same_everywhere "$command" $command prop.ini unused.ini dir.ini
  done
done
cd "$root"
echo "windows: every suite passed, tables and velko-settings' output identical"
