#!/usr/bin/env bash
# The clipboard panel end to end on a private X server with openbox: 30 mixed copies (text,
# links, 4K images, files) reach the history, a foreign window has the focus, Shift+Ctrl+V
# brings up the panel (screenshot), Enter twice pastes the newest entry into that window, and
# the history gains no entry for our own write.
#   scripts/clipboard-panel.sh [build-dir] [screenshot.png]
set -euo pipefail
build=${1:-build}
shot=${2:-/tmp/zorvik-clipboard-panel.png}
app=$build/src/runner/zorvik
target=$build/tests/zorvik_paste_target
for tool in Xvfb openbox xdotool xclip import convert sqlite3; do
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
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
"$app" >"$work/app.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdotool search --name '^Zorvik$' >/dev/null 2>&1 && break; sleep 0.1; done
db=$XDG_DATA_HOME/zorvik/my_database.sqlite
rows() { sqlite3 "$db" 'SELECT count(*) FROM clipboard_entries' 2>/dev/null || echo 0; }

# One copy: the owner serves it until the history has stored it.
copy() { # type file
    local before
    before=$(rows)
    xclip -selection clipboard -t "$1" -i "$2" &
    local owner=$!
    for _ in $(seq 60); do [[ $(rows) -gt $before ]] && break; sleep 0.1; done
    kill $owner 2>/dev/null || true
    wait $owner 2>/dev/null || true
}
mkdir -p "$work/files"
for i in $(seq 1 30); do
    case $((i % 5)) in
    0) convert -size 3840x2160 "gradient:#1A2A6C-#B21F${i}F" "$work/img$i.png" 2>/dev/null ||
           convert -size 3840x2160 gradient:navy-purple "$work/img$i.png"
       copy image/png "$work/img$i.png" ;;
    1) printf 'https://example.org/article/%d?ref=clip' "$i" >"$work/c"; copy text/plain "$work/c" ;;
    2) printf 'report-%d.pdf contents' "$i" >"$work/files/report-$i.pdf"
       printf 'file://%s\r\n' "$work/files/report-$i.pdf" >"$work/c"; copy text/uri-list "$work/c" ;;
    *) printf 'Note %d: the quick brown fox jumps over the lazy dog, copied for the history panel' "$i" >"$work/c"
       copy text/plain "$work/c" ;;
    esac
done
printf 'Pasted back from the history' >"$work/c"
copy text/plain "$work/c"
echo "history rows: $(rows)"

"$target" >"$work/target.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do xdotool search --name '^Paste target$' >/dev/null 2>&1 && break; sleep 0.1; done
# A window that goes while xdotool walks the tree fails the search: ask again.
for _ in $(seq 20); do
    xdotool search --name '^Paste target$' windowactivate --sync 2>/dev/null && break
    sleep 0.2
done
sleep 0.3
xdotool key shift+ctrl+v
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Zorvik Clipboard$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.8
import -window root "$shot"
echo "screenshot: $shot"

before=$(rows)
xdotool key Return
sleep 0.2
xdotool key Return
for _ in $(seq 30); do [[ -s "$work/target.out" ]] && break; sleep 0.1; done
sleep 1.0
pasted=$(tail -n 1 "$work/target.out" 2>/dev/null || true)
after=$(rows)
echo "target reads: '$pasted'"
echo "history rows before/after the paste: $before/$after"
if [[ "$pasted" == "Pasted back from the history" && "$before" == "$after" ]]; then
    echo "PASS"
else
    echo "FAIL"; grep -E "PasteBack|Clipboard" "$work/app.log" | tail -20; exit 1
fi
