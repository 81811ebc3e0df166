#!/usr/bin/env bash
# Screenshots of the main window's screens under a private Xvfb: the editor with a note typed,
# the search page with 20 notes found, the overview of a note with a table and formulas, and
# the file choosers of export and import.
# Usage: scripts/screens-main-window.sh [build-dir] [out-dir]
set -euo pipefail
build=${1:-build}
out=${2:-/tmp/zorvik-screens}
mkdir -p "$out"
binary=$(cd "$build" && pwd)/src/runner/zorvik

source "$(dirname "$0")/private-desktop.sh" 60 99
sleep 0.5

HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    QT_QUICK_BACKEND=software "$binary" >"$out/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Zorvik$' 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the main window did not appear" >&2; cat "$out/app.log" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool windowsize "$window" 1400 900
sleep 1

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
typed() { xdotool type --delay 2 -- "$1"; sleep 0.2; }
shot() { sleep "${2:-0.8}"; import -window root "$out/$1.png"; echo "$out/$1.png"; }

# The physics sheet first, so that it is the first card.
typed "# Physics sheet"; key Return
typed ">[science]"; key Return
typed "| Quantity | Formula |"; key Return
typed "|---|---|"; key Return
typed "| Energy | \$E = mc^2\$ |"; key Return
typed "| Force | \$F = ma\$ |"; key Return
typed "| Mean | \$\\bar{x} = \\frac{1}{n}\\sum_{i=1}^{n} x_i\$ |"; key Return; key Return
typed "The Gaussian integral:"; key Return; key Return
typed "\$\$\\int_{-\\infty}^{\\infty} e^{-x^2} dx = \\sqrt{\\pi}\$\$"; key Return; key Return
typed "See [the notes](https://example.org) and the week's plan."
key ctrl+s

# The editor with a note being written.
typed "# Groceries"; key Return
typed ">[home, food]"; key Return
typed "Milk, eggs and ==fresh== bread for the week."
shot editor
key ctrl+s

# A long note with more tags than their area holds: its card shows the text to its bottom.
typed "# Reading list"; key Return
typed ">[books, ideas, travel, work, home, weekend, summer, library, friends, family, later, maybe]"
key Return
for i in $(seq 1 14); do
    typed "Chapter $i of the book about the garden, with notes for the next reading week. "
done
key ctrl+s

# Seventeen more notes, so the search finds twenty.
for i in $(seq 4 20); do
    typed "# Note number $i"; key Return; typed "Text of note $i about the weekly plan."; key ctrl+s
done
sleep 0.5

# The search page with every note found (advanced mode, "all").
key ctrl+f
key ctrl+t
typed "all"
shot search 1.5

# The overview of the physics sheet.
key ctrl+1
key ctrl+o
shot overview 3

# The file choosers of export and import, over the search page.
key Escape
key ctrl+f
key ctrl+shift+e
shot export-dialog 1.5
key Escape
key ctrl+shift+i
shot import-dialog 1.5
