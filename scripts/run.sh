#!/usr/bin/env bash
# The main job: installs what is missing, builds, and opens the dialog on a
# sample folder (./sample) through the small host program.
#   VELKO_XVFB=1        run under a virtual X server (xvfb-run) when there is no display
#   VELKO_BUILD_DIR=dir build somewhere other than ./build (the preset "linux" else)
# Arguments are passed to the host (e.g. --screenshot dialog.png).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${VELKO_BUILD_DIR:-build}

bash scripts/install-deps.sh
cmake --preset linux -B "$build"
cmake --build "$build" -j "$(nproc)" --target velko_host VelkoCustmLib

host=$root/$build/tools/velko_host
mkdir -p sample
cd sample

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }
wants_picture() { for a in "$@"; do [ "$a" = "--screenshot" ] && return 0; done; return 1; }

if has_display || wants_picture "$@"; then
  exec "$host" "$@"
elif [ "${VELKO_XVFB:-0}" = "1" ]; then
  exec xvfb-run -a "$host" "$@"
else
  cat >&2 <<MSG
There is no display here (DISPLAY and WAYLAND_DISPLAY are not set), so the
dialog cannot be opened. The build is ready in $build/. Either
  run the dialog on a virtual X server:
      VELKO_XVFB=1 bash scripts/run.sh
      (or: cd sample && xvfb-run -a $host)
  or take a picture of it without any display:
      bash scripts/run.sh --screenshot dialog.png
MSG
  exit 3
fi
