#!/usr/bin/env bash
# Starts the app; without a display it starts a private Xvfb first and says so.
set -euo pipefail
binary=$1
shift
if [[ -z "${DISPLAY:-}" ]]; then
    for n in $(seq 50 99); do
        [[ -e /tmp/.X$n-lock ]] || break
    done
    echo "No display found: starting a private Xvfb on :$n (screenshots: DISPLAY=:$n import -window root shot.png)"
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
fi
exec_status=0
"$binary" "$@" || exec_status=$?
exit $exec_status
