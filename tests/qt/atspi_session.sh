#!/bin/sh
# Runs a program on a session bus of its own, with the accessibility bus it
# activates, an X server of its own and Qt's accessibility always on.
# Exit 77 (skipped) only where the bus or the X server cannot start.
set -u
skip() { echo "SKIPPED: $*" >&2; exit 77; }
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is not installed"
runtime=$(mktemp -d /tmp/velko-atspi-XXXXXX) || exit 1
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# The accessibility bus is activated on the first request for it.
dbus-run-session -- sh -c '
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || exit 77
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"' sh "$@" 2>&1
status=$?
[ "$status" -eq 77 ] && skip "the accessibility bus did not start"
exit "$status"
