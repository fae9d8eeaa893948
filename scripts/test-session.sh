#!/usr/bin/env bash
# Runs a command inside a private session bus with an unlocked Secret Service
# (gnome-keyring) and a virtual display, so tests that need them run anywhere,
# CI included, without touching the user's own keyring.
set -euo pipefail

if [ -z "${LUMIO_IN_TEST_SESSION:-}" ]; then
    export LUMIO_IN_TEST_SESSION=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

keyring_home=$(mktemp -d)
cleanup() {
    if [ -n "${keyring_pid:-}" ]; then kill "$keyring_pid" 2>/dev/null || true; fi
    rm -rf "$keyring_home"
}
trap cleanup EXIT
# A keyring of its own in a temporary folder, made the default and unlocked,
# so storing a secret never waits for a password prompt.
mkdir -p "$keyring_home/keyrings"
printf 'login' > "$keyring_home/keyrings/default"
eval "$(printf 'lumio-test' | XDG_DATA_HOME="$keyring_home" HOME="$keyring_home" \
    gnome-keyring-daemon --unlock --components=secrets --daemonize)"
keyring_pid=${GNOME_KEYRING_PID:-}
export GNOME_KEYRING_CONTROL
export LUMIO_REQUIRE_SECRET_SERVICE=1
export NO_AT_BRIDGE=1

"$@"
