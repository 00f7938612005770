#!/bin/sh
# Runs a command inside a private D-Bus session whose Secret Service is GNOME Keyring, unlocked,
# with its keyrings in a fresh folder that is removed afterwards.
set -eu
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi
XDG_DATA_HOME=$data dbus-run-session -- sh -c \
    'eval "$(printf pw | gnome-keyring-daemon --unlock --components=secrets)" && "$@"' \
    with-gnome-keyring "$@"
