#!/usr/bin/env bash
# The Windows ZIP as a host's developer receives it, under wine on Xvfb:
#   tests/package/windows_package.sh BUILD_DIR ARCH     (ARCH i686 or x86_64)
# Makes VelkoCustmLib-<version>-win32.zip / -win64.zip from the built tree
# (cpack), unpacks it into an empty folder and checks it there: the files,
# the DLL's export table (exactly the two plain names), the stripped DLL and
# its debug file. Then builds the hosts that link the library, each from
# the unpacked folder only: C89 and C++, against libVelkoCustmLib.dll.a with
# MinGW's linker and against VelkoCustmLib.lib with lld-link (MinGW's C
# runtime), and a C host compiled for Microsoft's ABI with lld-link and the
# .lib alone. Each checks the 7 version bytes and shows the dialog, closed
# with Esc: the three default files written. Runs in the wine prefix of
# WINEPREFIX (made with wineboot -i beforehand); starts and stops its own Xvfb.
set -euo pipefail
build=$(cd "$1" && pwd)
arch=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
defaults=$root/tests/fixtures/defaults
: "${WINEPREFIX:?a wine prefix made with wineboot -i}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
title="ウィンドウカスタマイズ"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
triple=$arch-w64-mingw32
if [ "$arch" = i686 ]; then
  bits=32 machine=x86 image_base=___ImageBase
else
  bits=64 machine=x64 image_base=__ImageBase
fi

work=$(mktemp -d /tmp/velko-zip-XXXXXX)
# shellcheck source=tests/e2e/wine_display.sh
source "$root/tests/e2e/wine_display.sh"
cleanup() {
  [ -n "$xvfb_pid" ] && display_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "passed: $*"; }

# 1. The ZIP, unpacked into an empty folder.
(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
zip=$work/out/VelkoCustmLib-$version-win$bits.zip
[ -f "$zip" ] || { echo "no $(basename "$zip")" >&2; ls "$work/out" >&2; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
pkg=$work/unpacked/VelkoCustmLib-$version-win$bits
expected="bin/VelkoCustmLib.dll bin/VelkoCustmLib.dll.debug bin/velko-settings.exe bin/velko-settings.exe.debug
include/velkocustm/velkocustm.h lib/VelkoCustmLib.def lib/VelkoCustmLib.lib lib/libVelkoCustmLib.dll.a
share/doc/VelkoCustmLib/LICENSE share/doc/VelkoCustmLib/README.md share/doc/VelkoCustmLib/velko-settings.txt"
files=$(cd "$pkg" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
if [ "$files" = "$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')" ]; then
  pass "$(basename "$zip"): $files"
else
  fail "the ZIP's files: $files"
fi

# 2. The DLL: the two plain names; stripped, its debug information beside it.
dll=$pkg/bin/VelkoCustmLib.dll
exports=$($triple-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/{print $NF}' | sort | tr '\n' ' ')
if [ "$exports" = "CustomizeVelkoDisp GetVersionNo " ]; then pass "exports: $exports"; else fail "exports: $exports"; fi
if ! $triple-objdump -h "$dll" | grep -q '\.debug_info' && $triple-objdump -h "$dll.debug" | grep -q '\.debug_info' &&
  $triple-objdump -s -j .gnu_debuglink "$dll" | grep -q 'VelkoCustmLib.dl'; then
  pass "stripped DLL ($(stat -c %s "$dll") bytes), VelkoCustmLib.dll.debug named by its debug link"
else
  fail "stripped DLL and its debug file"
fi

# A debugger reads an address in the stripped DLL: GetVersionNo's, from the
# export table, is a line of exports.cpp by the debug file beside it.
table=$($triple-objdump -p "$dll")
ordinal=$(echo "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '$NF == "GetVersionNo" {print $2}' | tr -d ']')
rva=$(echo "$table" | awk -v o="$ordinal" '$0 ~ /Export RVA/ && $2 == o"]" {print $5}')
base=$(echo "$table" | awk '$1 == "ImageBase" {print $2}')
address=$(printf '0x%x' $((0x$base + 0x$rva)))
line=$(cd "$pkg/bin" && gdb -batch -ex "info line *$address" VelkoCustmLib.dll 2>&1 | tail -1)
if [[ "$line" == *exports.cpp*GetVersionNo* ]]; then
  pass "gdb with the stripped DLL: $line"
else
  fail "no line for GetVersionNo at $address: $line"
fi

# 3. The hosts, built from the unpacked folder only.
src=$here/host
mkdir "$work/hosts"
cd "$work/hosts"
built=()
build_host() {  # build_host NAME COMMAND...
  local name=$1; shift
  if "$@" >"$name.log" 2>&1; then built+=("$name"); else fail "$name does not build"; cat "$name.log" >&2; fi
}
warn=(-Wall -Wextra -Werror -I"$pkg/include")
build_host c89-mingw $triple-gcc-posix -std=c89 -pedantic "${warn[@]}" -o c89-mingw.exe "$src/host.c" "$pkg/lib/libVelkoCustmLib.dll.a"
build_host cxx-mingw $triple-g++-posix -std=c++17 -static "${warn[@]}" -o cxx-mingw.exe "$src/host.cpp" -L"$pkg/lib" -lVelkoCustmLib
# lld-link takes the objects of MinGW's compiler and MinGW's start files and
# C runtime (-lldmingw: its auto-import and constructor lists), as the MinGW
# driver of lld gives them.
gcc_dir=$(dirname "$($triple-gcc-posix -print-libgcc-file-name)")
crt=/usr/$triple/lib
mingw_runtime=("$crt/crt2.o" "$gcc_dir/crtbegin.o" "$pkg/lib/VelkoCustmLib.lib"
  "$crt/libmingw32.a" "$gcc_dir/libgcc.a" "$gcc_dir/libgcc_eh.a" "$crt/libmoldname.a" "$crt/libmingwex.a"
  "$crt/libmsvcrt.a" "$crt/libkernel32.a" "$crt/libpthread.a" "$crt/libadvapi32.a" "$crt/libshell32.a"
  "$crt/libuser32.a" "$gcc_dir/crtend.o")
lld_link() {  # lld_link OUT.exe OBJECT... : the objects, the .lib and the runtime
  local out=$1; shift
  lld-link -lldmingw -auto-import -runtime-pseudo-reloc -machine:$machine -subsystem:console \
    -alternatename:__image_base__=$image_base -out:"$out" "$@" "${mingw_runtime[@]}"
}
link_c89() {
  $triple-gcc-posix -std=c89 -pedantic "${warn[@]}" -c -o c89-msvc.o "$src/host.c" && lld_link c89-msvc.exe c89-msvc.o
}
link_cxx() {
  $triple-g++-posix -std=c++17 "${warn[@]}" -c -o cxx-msvc.o "$src/host.cpp" &&
    lld_link cxx-msvc.exe cxx-msvc.o "$gcc_dir/libstdc++.a" "$gcc_dir/libsupc++.a"
}
build_host c89-msvc link_c89
build_host cxx-msvc link_cxx
# Without Microsoft's headers and libraries: an object for its C ABI, which
# asks for the names a Microsoft compiler asks for, and the .lib alone.
link_abi() {
  clang --target=$arch-pc-windows-msvc -ffreestanding -fno-builtin -O1 "${warn[@]}" \
    -DVELKO_EXPECTED_VERSION="\"$version\"" -c -o msvc-abi.o "$src/msvc_abi.c" &&
    lld-link -machine:$machine -subsystem:console -entry:velko_start -nodefaultlib -out:msvc-abi.exe msvc-abi.o \
      "$pkg/lib/VelkoCustmLib.lib"
}
build_host msvc-abi link_abi
for name in "${built[@]}"; do
  # Linked, not loaded: the import names the host asks the loader for.
  imports=$($triple-objdump -p "$name.exe" | sed -n '/DLL Name: VelkoCustmLib.dll/,/^$/p' | awk 'NR>2 && NF{print $NF}' | sort | tr '\n' ' ')
  [ "$imports" = "CustomizeVelkoDisp GetVersionNo " ] || fail "$name imports from VelkoCustmLib.dll: $imports"
done

# 4. Each host on a virtual X server: the version, then the dialog closed with Esc.
start_display 1024x768
# No window manager on Xvfb: unmanaged windows spare wine its wait for one.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n' |
  iconv -f utf-8 -t utf-16 >"$work/unmanaged.reg"
wine regedit /S "$work/unmanaged.reg" </dev/null >/dev/null 2>&1

# Sends Esc to the dialog until it is gone.
close_with_escape() { wait_shown "$title" && press_until_gone Escape "$title"; }

for name in "${built[@]}"; do
  run=$work/run-$name
  mkdir "$run"
  cp "$pkg/bin/VelkoCustmLib.dll" "$work/hosts/$name.exe" "$run/"
  cd "$run"
  (timeout 120 wine "$name.exe" </dev/null >host.log 2>&1; echo "exit $?" >>host.log) &
  host_pid=$!
  if [ "$name" = msvc-abi ]; then
    # No C runtime to print with: exit status 0 is the version's 7 bytes.
    version_line="VelkoCustmLib $version (7 bytes written)"
    closed="exit 0"
  else
    version_line=$(wine "$name.exe" --version-only </dev/null 2>/dev/null | tr -d '\r' || true)
    closed="dialog closed"
  fi
  if close_with_escape && wait "$host_pid" && grep -q "exit 0" host.log && grep -q "$closed" host.log; then
    if [ "$version_line" = "VelkoCustmLib $version (7 bytes written)" ] && cmp -s VelkoProp.ini "$defaults/prop.ini" &&
      cmp -s VelkoUnused.ini "$defaults/unused.ini" && cmp -s VelkoDir.ini "$defaults/dir.ini"; then
      pass "$name: $version_line; the dialog closed with Esc, the three default files written"
    else
      fail "$name: '$version_line', or the files after Esc differ from tests/fixtures/defaults"
    fi
  else
    kill "$host_pid" 2>/dev/null || true
    fail "$name: the dialog did not close on Esc"; cat host.log >&2
  fi
  cd "$work"
done

cd "$root"
[ "$failures" = 0 ] || { echo "windows $arch package: $failures failed" >&2; exit 1; }
echo "windows $arch package: all passed"
