#!/usr/bin/env bash
# Start-up of a fresh process, measured from outside: exec of zorvik under a private Xvfb with
# a fresh HOME, to the log line of the main window's first frame; then its resident memory after
# two idle seconds. Every process started here is ended here.
set -euo pipefail
build=${1:-build}
app=$(realpath "$build/src/runner/zorvik")
runs=${ZORVIK_STARTUP_RUNS:-5}
target_ms=250
target_mb=60

for n in $(seq 200 249); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
app_pid=
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

times=()
rss_mb=
for run in $(seq "$runs"); do
    home="$work/home$run"
    runtime="$work/run$run"
    mkdir -p "$home" "$runtime"
    chmod 700 "$runtime"
    fifo="$work/log$run"
    mkfifo "$fifo"
    start=$(now_ms)
    DISPLAY=":$n" HOME="$home" XDG_RUNTIME_DIR="$runtime" "$app" >"$fifo" 2>&1 &
    app_pid=$!
    shown=
    while IFS= read -r line; do
        if [[ "$line" == *"[Startup]"* ]]; then
            shown=$(now_ms)
            break
        fi
    done <"$fifo"
    # Keep reading what the app writes, so it never blocks on a full pipe.
    cat "$fifo" >/dev/null &
    drain=$!
    if [[ -z "$shown" ]]; then
        echo "run $run: no first frame (the app ended)"
        exit 1
    fi
    times+=($((shown - start)))
    if [[ $run -eq $runs ]]; then
        sleep 2
        rss_mb=$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$app_pid/status")
    fi
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    wait "$drain" 2>/dev/null || true
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v < t) ? "within target" : "below target" }'; }
echo "fresh process, exec to first frame: runs ${times[*]} ms"
echo "  first run ${times[0]} ms, median ${median} ms (target < ${target_ms} ms): $(verdict "$median" "$target_ms")"
echo "idle resident memory after the first frame: ${rss_mb} MB (target < ${target_mb} MB): $(verdict "$rss_mb" "$target_mb")"
