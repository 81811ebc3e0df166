#!/usr/bin/env bash
# Screenshots of the status-menu tools (system monitor row, brightness row, microphone HUD)
# under a private Xvfb with openbox, taken from the host test window.
#   scripts/screenshot-menu-tools.sh [build-dir] [out-dir]
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
mkdir -p "$out"
preview=$build/src/runner/zorvik-menu-preview

for n in $(seq 120 149); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
export DISPLAY=":$n"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
openbox &
wm=$!
pids=()
trap 'kill "${pids[@]}" $wm $xvfb 2>/dev/null || true' EXIT
sleep 1

shoot() { # name, preview arguments...
    local name=$1
    shift
    "$preview" "$@" &
    local app=$!
    pids+=($app)
    sleep 3
    import -window root "$out/$name.png"
    kill $app
    wait $app || true
    echo "$out/$name.png"
}

shoot menu-tools
shoot menu-tools-dimmed --brightness 0.2
shoot hud-mic-muted --hud mic-muted
shoot hud-mic-on --hud mic-on
