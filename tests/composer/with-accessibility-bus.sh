#!/bin/sh
# Runs a command in a private D-Bus session, where the accessibility bus (at-spi2-core) starts on
# demand, with Qt's accessibility bridge switched on.
set -eu
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
exec dbus-run-session -- "$@"
