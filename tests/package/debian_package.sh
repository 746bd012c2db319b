#!/usr/bin/env bash
# The Debian packages as a host's developer receives them:
#   tests/package/debian_package.sh BUILD_DIR
# Makes the packages from the built tree (cpack), runs lintian over them
# (an error fails), unpacks them into a throw-away root (dpkg -x) and checks
# the library there: its name and links, exactly two exported symbols,
# stripped with a matching debug file, no test host. Then builds the C host
# there with pkg-config and with find_package and runs both without
# LD_LIBRARY_PATH (RUNPATH): GetVersionNo writes its 7 bytes.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/velko-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "passed: $*"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

(cd "$build" && cpack -G DEB -B "$work/out" -Wno-dev >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/*.deb)
pass "packages: $(cd "$work/out" && echo ./*.deb | sed 's|\./||g')"

# Errors fail; the warnings are known (see the packaging notes) and shown.
if lintian --allow-root "${debs[@]}" >"$work/lintian.log" 2>&1; then
  pass "lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
  sed 's/^/  /' "$work/lintian.log"
else
  fail "lintian"; cat "$work/lintian.log" >&2
fi

root=$work/root
for deb in "${debs[@]}"; do dpkg -x "$deb" "$root"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$root/usr/lib/$multiarch
lib=$libdir/libVelkoCustmLib.so.$version

if [ "$(readlink "$libdir/libVelkoCustmLib.so")" = libVelkoCustmLib.so.1 ] &&
  [ "$(readlink "$libdir/libVelkoCustmLib.so.1")" = "libVelkoCustmLib.so.$version" ] && [ -f "$lib" ] &&
  readelf -d "$lib" | grep -q 'SONAME.*\[libVelkoCustmLib.so.1\]'; then
  pass "libVelkoCustmLib.so -> .so.1 -> .so.$version, SONAME libVelkoCustmLib.so.1"
else
  fail "library name, links or SONAME"; ls -l "$libdir" >&2
fi
exports=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort | tr '\n' ' ')
if [ "$exports" = "CustomizeVelkoDisp GetVersionNo " ]; then pass "exports: $exports"; else fail "exports: $exports"; fi

build_id=$(readelf -n "$lib" | sed -n 's/.*Build ID: //p')
debug=$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
if ! readelf -S "$lib" | grep -q '\.debug_info' && [ -n "$build_id" ] && [ -f "$debug" ] &&
  readelf -S "$debug" | grep -q '\.debug_info' &&
  readelf --string-dump=.gnu_debuglink "$lib" | grep -q "libVelkoCustmLib.so.$version.debug"; then
  pass "stripped ($(stat -c %s "$lib") bytes), debug information in /usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
else
  fail "stripped library and its debug file"
fi
# A debugger reads the stripped library's lines from the debug file.
line=$(gdb -batch -ex "set debug-file-directory $root/usr/lib/debug" -ex "file $lib" -ex "info line GetVersionNo" 2>&1 | tail -1)
if [[ "$line" == *exports.cpp* ]]; then pass "gdb with the stripped library: $line"; else fail "gdb: $line"; fi
if [ -e "$root/usr/bin/velko-settings" ] && [ -e "$root/usr/share/man/man1/velko-settings.1.gz" ] &&
  [ ! -e "$root/usr/bin/velko_host" ] && [ -e "$root/usr/include/velkocustm/velkocustm.h" ]; then
  pass "velko-settings, its man page and the header; no test host"
else
  fail "the package's files"; find "$root" -type f >&2
fi

runs_from_root() {  # runs_from_root NAME HOST: runs without LD_LIBRARY_PATH, the library from the root
  local name=$1 host=$2 out
  if out=$(env -u LD_LIBRARY_PATH "$host" --version-only) && [ "$out" = "VelkoCustmLib $version (7 bytes written)" ] &&
    env -u LD_LIBRARY_PATH ldd "$host" | grep -q "libVelkoCustmLib.so.1 => $libdir/"; then
    pass "$name: $out, the library from the package's folder"
  else
    fail "$name: ${out:-no output}"; ldd "$host" >&2 || true
  fi
}

# pkg-config: the path to the library as RUNPATH, as a host in a prefix
# other than /usr links it.
export PKG_CONFIG_PATH=$libdir/pkgconfig
if cc -std=c89 -pedantic -Wall -Wextra -Werror -o "$work/host_pc" "$here/host/host.c" \
  $(pkg-config --cflags --libs velkocustm) -Wl,-rpath,"$(pkg-config --variable=libdir velkocustm)" 2>"$work/cc.log"; then
  runs_from_root "pkg-config host" "$work/host_pc"
else
  fail "the pkg-config host does not build"; cat "$work/cc.log" >&2
fi
unset PKG_CONFIG_PATH

# find_package: CMake puts the imported library's folder in the RUNPATH.
if cmake -S "$here/host" -B "$work/host_cmake" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/host_cmake" >>"$work/cmake.log" 2>&1; then
  runs_from_root "find_package host" "$work/host_cmake/host"
else
  fail "the find_package host does not build"; cat "$work/cmake.log" >&2
fi

[ "$failures" = 0 ] || { echo "debian package: $failures failed" >&2; exit 1; }
echo "debian package: all passed"
