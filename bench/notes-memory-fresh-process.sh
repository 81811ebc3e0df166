#!/usr/bin/env bash
# Resident memory of the notes window with 10,000 notes of about 2 KB loaded, against the same
# window over an empty database, per note beside the note's searchable text (title, content and
# tags) in UTF-8, measured from outside: zorvik under a private Xvfb with a fresh
# HOME, once over an empty database and once over one filled beforehand. The app creates the
# database itself on a first start; the notes go into that file while it is not running. Memory
# is read after the notes have loaded, and again once the search page lists every note
# (advanced mode, "all").
# Every process started here is ended here.
set -euo pipefail
build=${1:-build}
app=$(realpath "$build/src/runner/zorvik")
notes=10000
target_ratio=1.5

for n in $(seq 300 349); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
app_pid=
wm=
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [[ -n "$wm" ]] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
export DISPLAY=":$n"
openbox >/dev/null 2>&1 &
wm=$!

# Starts the app over $1 (HOME) and waits for the main window's first frame.
start_app() {
    local home=$1
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    HOME="$home" XDG_RUNTIME_DIR="$home/run" "$app" >"$home/app.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 400); do grep -q "\[Startup\]" "$home/app.log" && return 0; sleep 0.05; done
    echo "the app showed no main window"
    exit 1
}

stop_app() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$app_pid/status"; }

# The same notes every run: titles "Note N <word>", about 2,000 characters of words, up to three
# tags, the raw text the title heading and the content.
fill_database() {
    python3 - "$1" "$notes" <<'EOF'
import json, random, sqlite3, sys
words = ("the note with some text about plans for next week call Anna review draft design "
         "server release notes fix crash on start update docs buy milk eggs and coffee travel to "
         "Lisbon ideas Garden water plants weekly sync agenda topics library returns invoice "
         "payment friday morning evening shopping").split()
tags = ["work", "home", "ideas", "travel", "homework"]
rng = random.Random(42)
db = sqlite3.connect(sys.argv[1])
rows = []
for i in range(1, int(sys.argv[2]) + 1):
    title = f"Note {i} {rng.choice(words)}"
    body = []
    size = 0
    while size < 2000:
        word = rng.choice(words)
        body.append(word + ("\n" if rng.randrange(12) == 0 else " "))
        size += len(word) + 1
    body = "".join(body)
    note_tags = json.dumps([rng.choice(tags) for _ in range(rng.randrange(4))])
    rows.append((title, body, note_tags, f"# {title}\n{body}", 1577836800 + rng.randrange(2000 * 86400)))
db.executemany("INSERT INTO notes (title, body, tags, raw, created_at) VALUES (?, ?, ?, ?, ?)", rows)
db.commit()
text = sum(len((t + b + "".join(json.loads(g))).encode()) for t, b, g, _, _ in rows)
print(db.execute("SELECT count(*) FROM notes").fetchone()[0], text / len(rows))
EOF
}

# Lists every note on the search page: Ctrl+F, Ctrl+T (advanced mode), "all".
search_all() {
    local window
    window=$(xdotool search --sync --onlyvisible --name '^Zorvik$' | head -n1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key --clearmodifiers ctrl+f
    sleep 0.5
    xdotool key --clearmodifiers ctrl+t
    sleep 0.3
    xdotool type --delay 50 all
    sleep 3
}

# Sets loaded_mb and searched_mb for a database of $2 notes in home $1.
measure() {
    local home=$1 count=$2
    start_app "$home"
    stop_app
    local db
    db=$(find "$home" -name my_database.sqlite | head -n1)
    [[ -n "$db" ]] || { echo "the app made no database" >&2; exit 1; }
    if [[ $count -gt 0 ]]; then
        read -r stored text_bytes < <(fill_database "$db")
        [[ $stored -eq $count ]] || { echo "stored $stored notes, not $count" >&2; exit 1; }
    fi
    start_app "$home"
    sleep 4
    loaded_mb=$(rss_mb)
    search_all
    searched_mb=$(rss_mb)
    stop_app
}

measure "$work/empty" 0
idle_loaded=$loaded_mb idle_searched=$searched_mb
measure "$work/full" "$notes"
full_loaded=$loaded_mb full_searched=$searched_mb

above() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }
# A note's share of $1 MB above idle, beside its text, with the verdict.
per_note() {
    awk -v mb="$1" -v n="$notes" -v text="$text_bytes" -v t="$target_ratio" 'BEGIN {
        bytes = mb * 1024 * 1024 / n
        printf "%.2f KB a note, %.2fx its text of %.2f KB (target <= %.1fx): %s", bytes / 1024,
            bytes / text, text / 1024, t, (bytes / text <= t) ? "within target" : "below target"
    }'
}
loaded=$(above "$full_loaded" "$idle_loaded")
searched=$(above "$full_searched" "$idle_searched")
echo "notes window, idle over an empty database: ${idle_loaded} MB resident, ${idle_searched} MB with the search page open"
echo "with $notes notes of about 2 KB loaded: ${full_loaded} MB, ${loaded} MB above idle, $(per_note "$loaded")"
echo "with all $notes listed on the search page: ${full_searched} MB, ${searched} MB above idle, $(per_note "$searched")"
