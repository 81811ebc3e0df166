#!/usr/bin/env bash
# A database file the app cannot use, as the user sees it: the app starts over a damaged file on
# a private X server with openbox; a screenshot of the main window with its toast, then one of
# the clipboard panel brought up by Shift+Ctrl+V with the same toast. The file stays as it was.
#   scripts/screens-database-problem.sh [build-dir] [shot-prefix]
set -euo pipefail
build=${1:-build}
prefix=${2:-/tmp/zorvik-database-problem}
app=$build/src/runner/zorvik
for tool in Xvfb openbox xdotool import sha256sum; do
    command -v $tool >/dev/null || { echo "missing $tool"; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 60 99); do [[ -e /tmp/.X$n-lock ]] || break; done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
db=$XDG_DATA_HOME/zorvik/my_database.sqlite
mkdir -p "$HOME" "$(dirname "$db")" "$XDG_CONFIG_HOME"
head -c 16384 /dev/urandom >"$db"
before=$(sha256sum <"$db")

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Zorvik$' >/dev/null 2>&1 && break; sleep 0.1; done
# The toast lasts three seconds and a later one replaces it: a shot every half second.
for i in 1 2 3 4 5; do
    import -window root "$prefix-main-$i.png"
    sleep 0.3
done

xdotool key shift+ctrl+v
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Zorvik Clipboard$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.7
import -window root "$prefix-panel.png"

[[ $(sha256sum <"$db") == "$before" ]] && echo "the file is unchanged" || echo "the file CHANGED"
grep -c '\[Database\]' "$work/app.log" | sed 's/^/log lines about the database: /'
echo "screenshots: $prefix-main-[1-5].png $prefix-panel.png"
