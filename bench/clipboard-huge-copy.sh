#!/usr/bin/env bash
# The app's peak memory while another application offers a 1 GB text on the clipboard: the
# capture must refuse it after its cap, never hold it. Runs the real app on a private Xvfb with
# its own data folders; ends every process it starts.
set -euo pipefail
build=${1:-build}
app=$build/src/runner/zorvik
target_mb=200
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 200 249); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
sleep 4

head -c $((1024 * 1024 * 1024)) /dev/zero | tr '\0' 'a' >"$work/huge.txt"
xclip -quiet -selection clipboard -i "$work/huge.txt" >/dev/null 2>&1 &
pids+=($!)
# The refusal is logged once the cap is passed.
for _ in $(seq 600); do
    grep -q "captura rechazada" "$work/app.log" && break
    sleep 0.1
done
sleep 1
peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")
refused=$(grep -c "captura rechazada" "$work/app.log" || true)
peak_mb=$((peak_kb / 1024))
verdict=""
((peak_mb < target_mb)) || verdict=" below target"
echo "app peak memory with a 1 GB text offered: ${peak_mb} MB (target below ${target_mb} MB), refusal lines: ${refused}${verdict}"
