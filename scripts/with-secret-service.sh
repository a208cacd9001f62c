#!/usr/bin/env bash
# Runs a command with a Secret Service of its own: gnome-keyring on a private D-Bus session bus,
# with a throw-away home and an unlocked login keyring that becomes the default collection. The
# user's bus and keyring are never reached; the daemon goes with the bus when the command ends.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    exec dbus-run-session -- "$0" --inside "$@"
fi
shift

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"

# The keyring's password only lives for this run.
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
eval "$(printf %s "$password" | gnome-keyring-daemon --unlock --components=secrets | sed 's/^/export /')"
if ! gdbus wait --session --timeout 10 org.freedesktop.secrets; then
    echo "with-secret-service: the Secret Service did not appear on the private bus" >&2
    exit 1
fi
"$@"
