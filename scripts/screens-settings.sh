#!/usr/bin/env bash
# The settings drawer and the shortcuts overlay in the running app under a private Xvfb: opens
# the drawer with Ctrl+comma, records Super+Alt+N for the "Open notes" hot key, fires it and
# checks that the main window hides and comes back, then takes the overlay's three tabs.
# Usage: scripts/screens-settings.sh [build-dir] [out-dir]
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/zorvik-settings-screens}
mkdir -p "$out"
binary=$(cd "$build" && pwd)/src/runner/zorvik

for n in $(seq 60 99); do [[ -e /tmp/.X$n-lock ]] || break; done
home=$(mktemp -d)
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
    [[ -n "$app" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
export DISPLAY=":$n"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5

HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    QT_QUICK_BACKEND=software "$binary" >"$out/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Zorvik$' 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the main window did not appear" >&2; cat "$out/app.log" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool windowsize "$window" 1400 900
xdotool windowmove "$window" 0 0
sleep 1.5

key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
shot() { sleep "${2:-0.8}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }
# Clicks at a point of the main window, x counted from its right edge.
click_from_right() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # Held a moment, as a hand would: the window manager sees an instant click as a drag.
    xdotool mousemove $((X + WIDTH - $1)) $((Y + $2)) mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 0.4
}

key ctrl+comma
shot drawer

# Record the "Open notes" row (the first one) with Super+Alt+N.
click_from_right 114 199
shot drawer-recording 0.3
xdotool key super+alt+n
shot drawer-recorded
# ⌃⌥ (Super+Alt) are the modifier bits 0x1800.
grep -rq 'modifiers[^0-9]*6144' "$home/config" && echo "Super+Alt+N is stored in the user defaults" ||
    echo "no stored Super+Alt combination found" >&2

# Fire it twice: the main window hides, then comes back.
key Escape
xdotool key super+alt+n
sleep 1
if xdotool search --onlyvisible --name '^Zorvik$' >/dev/null 2>&1; then
    echo "the hot key did not hide the main window" >&2
else
    echo "Super+Alt+N hid the main window"
fi
shot hotkey-fired
xdotool key super+alt+n
sleep 1
xdotool search --onlyvisible --name '^Zorvik$' >/dev/null 2>&1 &&
    echo "Super+Alt+N brought the main window back" || echo "the main window stayed hidden" >&2
window=$(xdotool search --onlyvisible --name '^Zorvik$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5

key ctrl+slash
shot overlay-tab1
key Tab
shot overlay-tab2
key 3
shot overlay-tab3
key Down
key Down
key Down
shot overlay-tab3-scrolled
