#!/usr/bin/env bash
# The window's time against a bare Qt program: one CustomizeVelkoDisp call,
# shown and closed with Esc once it is painted, beside an empty QDialog shown
# and closed the same way, as whole processes in turns; medians of each phase
# (Qt start, widgets, FormShow, first paint, close). Offscreen, then on a
# virtual X server with a session bus when Xvfb is installed.
#   VELKO_WINDOW_RUNS=n   runs of each program (default 41: a shared machine's speed
#                         can drift by a quarter within seconds)
# Further arguments are more builds of the library to compare, a row each.
# Built in the preset "linux" (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux
cmake --build --preset linux -j "${VELKO_JOBS:-$(nproc)}" --target window_bench window_empty_dialog window_host VelkoCustmLib

bin=$PWD/build/bench
lib=$PWD/build/src/lib/libVelkoCustmLib.so
runs=${VELKO_WINDOW_RUNS:-41}
# Qt wants a private runtime folder; one for the run keeps its warnings out.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

bench() { "$bin/window_bench" --runs "$runs" "$bin/window_empty_dialog" "$bin/window_host" "$lib" "$@"; }

QT_QPA_PLATFORM=offscreen bench "$@"
if command -v xvfb-run >/dev/null; then
  echo
  # With a session bus, as on a desktop: without one, libdbus starts one
  # through dbus-launch in every process that asks for it.
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin/window_bench" --runs "$runs" "$bin/window_empty_dialog" "$bin/window_host" "$lib" "$@"
fi
