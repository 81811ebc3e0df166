#!/usr/bin/env bash
# Screenshots of the translate panel under a private Xvfb with openbox: text selected in an
# xterm (read from PRIMARY), then the translate and the improve hot keys. Without an installed
# model the panel shows the model's error after its request. Usage:
#   scripts/screenshots-translate-panel.sh [build dir] [output dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-/tmp/zorvik-translate-shots}
mkdir -p "$out"

display=:$((RANDOM % 400 + 300))
home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1440x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
QT_QUICK_BACKEND=software "$build/src/runner/zorvik" >"$out/zorvik.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool search --name "Zorvik" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1

xterm -geometry 70x12+60+60 -fa "DejaVu Sans Mono" -fs 12 \
    -e sh -c 'echo "The weather is nice today and we go to the beach"
              for n in 1 2 3 4 5 6 7; do echo "Line $n of a longer note that widens the panel"; done
              exec sleep 600' &
pids+=($!)
sleep 1
term=$(xdotool search --class XTerm | head -1)
xdotool windowactivate --sync "$term"
# A triple click selects the line: xterm owns PRIMARY.
xdotool mousemove --window "$term" 40 10 click --repeat 3 --delay 80 1
sleep 0.3

shoot() {
    sleep "${2:-1.5}"
    import -window root "$out/$1.png"
    echo "$out/$1.png"
}

xdotool key ctrl+alt+super+t
shoot translate-compact
xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$term"
xdotool key ctrl+alt+super+e
shoot improve-tone-bar
xdotool key Escape
sleep 0.3
xdotool key ctrl+alt+super+l
shoot restore-last 1
xdotool key Escape
sleep 0.3
# Seven lines dragged over: large text widens the panel.
xdotool windowactivate --sync "$term"
xdotool mousemove --window "$term" 2 30 mousedown 1 mousemove --window "$term" 600 175 mouseup 1
sleep 0.3
xdotool key ctrl+alt+super+t
shoot translate-wide
