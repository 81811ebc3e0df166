#!/usr/bin/env bash
# Runs every benchmark executable; windowed ones need a display, so a private Xvfb is started
# when there is none. Results go to <build>/bench-results/.
set -euo pipefail
build=${1:-build}
out=$build/bench-results
mkdir -p "$out"
if [[ -z "${DISPLAY:-}" ]]; then
    for n in $(seq 150 199); do [[ -e /tmp/.X$n-lock ]] || break; done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
fi
for bench in "$build"/bench/*Bench; do
    name=$(basename "$bench")
    echo "== $name"
    "$bench" --benchmark_out="$out/$name.json" --benchmark_out_format=json | tee "$out/$name.txt"
done
for script in bench/*.sh; do
    [[ -e "$script" ]] || continue
    echo "== $(basename "$script")"
    bash "$script" "$build" | tee "$out/$(basename "$script" .sh).txt"
done
