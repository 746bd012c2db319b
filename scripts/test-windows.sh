#!/usr/bin/env bash
# Builds the Windows configurations (MinGW-w64, i686 and x86_64) and runs
# their test suites under wine, in a fresh wine prefix made for this run;
# then checks that both builds and the Linux one read and write code page
# 932 with the same table, and that velko-settings prints the same bytes on
# each of them.
#   VELKO_WINDOWS_ARCHS="i686 x86_64"   the configurations (presets windows-<arch>)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VELKO_JOBS:-$(nproc)}
archs=${VELKO_WINDOWS_ARCHS:-"i686 x86_64"}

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
  build=$root/build-win$([ "$arch" = i686 ] && echo 32 || echo 64)
  cmake --preset "windows-$arch" >/dev/null
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  echo "-- windows $arch: the DLL in a Windows host, under wine on Xvfb"
  tests/e2e/windows_dialog.sh "$build" "$build/dialog-windows.png"
  tests/e2e/windows_code_pages.sh "$build"  # the names on ANSI code pages 932 and 1252, names from the root
  echo "-- windows $arch: the ZIP, and hosts linked against its import libraries"
  tests/package/windows_package.sh "$build" "$arch"
done

echo "-- code page 932 table: Linux and Windows"
linux=$root/build-win-table
cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKO_WITH_QT=OFF -DVELKO_BENCH=OFF >/dev/null
cmake --build "$linux" -j "$jobs" --target cp932_table_dump
"$linux/tests/text/cp932_table_dump" >"$prefix/linux.txt"
for arch in $archs; do
  build=$root/build-win$([ "$arch" = i686 ] && echo 32 || echo 64)
  wine "$build/tests/text/cp932_table_dump.exe" </dev/null 2>/dev/null | tr -d '\r' >"$prefix/$arch.txt"
  if ! diff -q "$prefix/linux.txt" "$prefix/$arch.txt" >/dev/null; then
    diff "$prefix/linux.txt" "$prefix/$arch.txt" | head -40 || true
    echo "the code page 932 tables of Linux and Windows $arch differ" >&2
    exit 1
  fi
done
echo "-- velko-settings: Linux and Windows"
cmake --build "$linux" -j "$jobs" --target velko-settings
# Copies of the fixtures: the program runs where no test folder is touched.
mkdir -p "$prefix/cases"
cp -r tests/fixtures/defaults tests/fixtures/migration/* "$prefix/cases/"
run() {  # run OUT PROGRAM ARGS...: standard output, then error, then the exit status
  local out=$1; shift
  local status=0
  "$@" >"$out.out" 2>"$out.err" </dev/null || status=$?
  echo "$status" >>"$out.err"
}
for folder in "$prefix"/cases/*; do
  for command in check "check --json" show "show --json" diff "migrate --dry-run"; do
    # shellcheck disable=SC2086 # the command's words
    run "$prefix/linux" "$linux/src/cli/velko-settings" --dir "$folder" $command prop.ini unused.ini dir.ini
    for arch in $archs; do
      build=$root/build-win$([ "$arch" = i686 ] && echo 32 || echo 64)
      # shellcheck disable=SC2086
      run "$prefix/$arch" wine "$build/src/cli/velko-settings.exe" --dir "$folder" $command prop.ini unused.ini dir.ini
      for part in out err; do
        if ! cmp -s "$prefix/linux.$part" "$prefix/$arch.$part"; then
          diff "$prefix/linux.$part" "$prefix/$arch.$part" | head -20 || true
          echo "velko-settings $command in $(basename "$folder"): Linux and Windows $arch differ" >&2
          exit 1
        fi
      done
    done
  done
done
echo "windows: every suite passed, tables and velko-settings' output identical"
