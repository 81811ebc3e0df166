#!/usr/bin/env bash
# Start-up and idle of the app, measured from outside beside its floor in the same run: the floor
# is bench/zorvik-minimal-window, a Qt Quick window with a focused text area set up as the app
# sets up its windows, which logs the same two moments the app does.
#  1. Paired fresh starts under a private Xvfb, each with a fresh HOME, the order alternating:
#     exec to the application object, exec to the main window's first frame, the shared objects
#     the loader maps at exec and those mapped once idle, resident memory after two idle seconds.
#  2. The whole app as a tray application with openbox, on a private session bus whose tray is
#     tests/tray_host: resident memory after ten idle seconds; processor use with the notes window
#     shown beside the floor's focused text area (the pointer over the window, then away), and
#     with the window hidden (the minute after the menu, then the next); from a click on the tray
#     icon to the menu popup's first frame.
# Every process started here is ended here. ZORVIK_IDLE_SECONDS shortens the idle minutes.
set -euo pipefail
build=${1:-build}
app=$(realpath "$build/src/runner/zorvik")
floor=$(realpath "$build/bench/zorvik-minimal-window")
tray=$(realpath "$build/tests/tray_host")
runs=${ZORVIK_STARTUP_RUNS:-5}
idle_seconds=${ZORVIK_IDLE_SECONDS:-60}
made_ratio=1.2
frame_ratio=1.5
target_frame_ms=250
target_app_mb=70
target_menu_ms=50
created="[Startup] aplicación creada"
first_frame="[Startup] primer fotograma"

for n in $(seq 200 249); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp +extension XTEST >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
pid=
reader=
bus_pid=
wm=
tray_pid=
# A killed process's wait returns its signal status; the trap must still end every one.
stop() { [[ -n "$1" ]] || return 0; kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
cleanup() {
    stop "$pid"
    stop "$reader"
    stop "$tray_pid"
    stop "$bus_pid"
    stop "$wm"
    stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
export DISPLAY=":$n"
unset DBUS_SESSION_BUS_ADDRESS

# Microseconds, without starting a process.
now_us() { echo "${EPOCHREALTIME//[.,]/}"; }

stamp_of() { grep -F "$1" "$2/stamps" | head -n1 | cut -d' ' -f1; }
# Starts a program with a fresh HOME and waits for its first frame; sets pid, made_ms and
# frame_ms (from exec). grep reads the log in blocks (a loop of bash's read makes one system
# call per byte, which under load added hundreds of milliseconds) and passes on only the two
# marker lines, each stamped as it comes; the same reader drains the rest of the log.
launch() { # program, folder
    local dir="$work/$2" start stamp
    mkdir -p "$dir/home" "$dir/run"
    chmod 700 "$dir/run"
    rm -f "$dir/log" "$dir/stamps"
    mkfifo "$dir/log"
    { grep --line-buffered -F "[Startup]" | while IFS= read -r line; do
        printf '%s %s\n' "${EPOCHREALTIME//[.,]/}" "$line"
      done >"$dir/stamps"; } <"$dir/log" &
    reader=$!
    start=$(now_us)
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" "$1" >"$dir/log" 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        grep -q -F "$first_frame" "$dir/stamps" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    stamp=$(stamp_of "$first_frame" "$dir")
    [[ -n "$stamp" ]] || { echo "$2: no first frame ($1 ended)"; exit 1; }
    frame_ms=$(((stamp - start) / 1000))
    stamp=$(stamp_of "$created" "$dir")
    made_ms=$(((stamp - start) / 1000))
}
end_launch() { stop "$pid"; pid=; stop "$reader"; reader=; }
rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
pss_mb() { awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
# Resident memory of a process by what holds it, in MB: allocated (heap, anonymous maps, stacks),
# the QML engines' own heaps, window buffers shared with the X server, the program's own code
# (its executable and the App library), Qt's libraries and plugins, the other libraries, and
# mapped files (fonts, caches, the database's shared memory).
rss_breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = $6; next }
        /^Rss:/ {
            if (name == "" || name ~ /^\[(heap|stack)/) kind = "allocated"
            else if (name ~ /^\/memfd:.*QtQml/) kind = "QML heaps"
            else if (name ~ /^\/memfd:/) kind = "window buffers"
            else if (name ~ /(libzorvik_app\.so|\/zorvik[^\/]*)$/) kind = "own code"
            else if (name ~ /libQt6|\/qt6\//) kind = "Qt"
            else if (name ~ /\.so/) kind = "other libraries"
            else kind = "mapped files"
            kb[kind] += $2
        }
        END {
            n = split("allocated,QML heaps,window buffers,own code,Qt,other libraries,mapped files", order, ",")
            for (i = 1; i <= n; i++) printf "%s%s %.1f", (i > 1 ? ", " : ""), order[i], kb[order[i]] / 1024
        }' "/proc/$1/smaps"
}
# Shared objects: those the loader maps at exec, and those a running process has mapped.
objects_at_exec() { LD_TRACE_LOADED_OBJECTS=1 "$1" | grep -v vdso | grep -c ' (0x'; }
objects_mapped() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u | wc -l; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "within target" : "below target" }'; }

declare -A program=([app]=$app [floor]=$floor) made frame rss mapped
for run in $(seq "$runs"); do
    order=(floor app)
    ((run % 2)) || order=(app floor)
    for who in "${order[@]}"; do
        launch "${program[$who]}" "$who$run"
        made[$who]+="$made_ms "
        frame[$who]+="$frame_ms "
        if ((run == runs)); then
            sleep 2
            rss[$who]=$(rss_mb "$pid")
            mapped[$who]=$(objects_mapped "$pid")
        fi
        end_launch
    done
done

made_app=$(median ${made[app]})
made_floor=$(median ${made[floor]})
frame_app=$(median ${frame[app]})
frame_floor=$(median ${frame[floor]})
made_x=$(ratio "$made_app" "$made_floor")
frame_x=$(ratio "$frame_app" "$frame_floor")
echo "fresh process, $runs paired runs (app / minimal window):"
echo "  exec to the application object: runs ${made[app]}/ ${made[floor]}ms"
echo "    median ${made_app} ms beside ${made_floor} ms: ${made_x}× (target ≤ ${made_ratio}×): $(verdict "$made_x" "$made_ratio")"
echo "  shared objects mapped at exec: $(objects_at_exec "$app") beside $(objects_at_exec "$floor"); once idle: ${mapped[app]} beside ${mapped[floor]}"
echo "  exec to the main window's first frame: runs ${frame[app]}/ ${frame[floor]}ms"
echo "    median ${frame_app} ms beside ${frame_floor} ms: ${frame_x}× (target ≤ ${frame_ratio}×): $(verdict "$frame_x" "$frame_ratio")"
echo "    first frame ${frame_app} ms (target < ${target_frame_ms} ms): $(verdict "$frame_app" "$((target_frame_ms - 1))")"
echo "  resident memory after two idle seconds: ${rss[app]} MB beside ${rss[floor]} MB"

# The whole app in the tray, with a window manager that gives the windows the focus.
openbox >/dev/null 2>&1 &
wm=$!
dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus" 2>/dev/null &
bus_pid=$!
for _ in $(seq 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

# Every thread of a process: its id, the nanoseconds it has run and the times it was put on a
# processor (schedstat), so that a single wake-up shows, where clock ticks round it to 0 or 10 ms.
thread_times() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "${t##*/} $(cut -d' ' -f1,3 "$t/schedstat" 2>/dev/null)"
    done
}
# Processor use of a process over the idle seconds: "<% of one core> <ms> <wake-ups> <threads
# started> <threads ended> <load average at the end>". A thread started meanwhile counts whole;
# one that ended is counted apart, as its last run cannot be read any more.
idle_cpu() {
    local before after
    before=$(thread_times "$1")
    sleep "$idle_seconds"
    after=$(thread_times "$1")
    awk -v s="$idle_seconds" '
        NR == FNR { ns[$1] = $2; runs[$1] = $3; next }
        { if ($1 in ns) { t += $2 - ns[$1]; w += $3 - runs[$1]; delete ns[$1] }
          else { t += $2; w += $3; started++ } }
        END { for (id in ns) ended++
              printf "%.3f %.2f %d %d %d", t / 1e7 / s, t / 1e6, w, started, ended }' \
        <(echo "$before") <(echo "$after")
    echo " $(cut -d' ' -f1 /proc/loadavg)"
}
# "0.290 % of one core (174.00 ms, 620 wake-ups; load 1.20)", and the threads that came or went.
cpu_text() {
    local -a f=($1)
    printf '%s %% of one core (%s ms, %s wake-up%s' "${f[0]}" "${f[1]}" "${f[2]}" \
        "$( ((f[2] == 1)) || echo s)"
    ((f[3] == 0)) || printf ', %s threads started' "${f[3]}"
    ((f[4] == 0)) || printf ', %s threads ended' "${f[4]}"
    printf '; load %s)' "${f[5]}"
}
cpu_of() { cut -d' ' -f1 <<<"$1"; }
# Nothing at all: no thread ran, none started or ended.
silent() { [[ $1 == "0.000 0.00 0 0 0 "* ]] && echo "within target" || echo "below target"; }
# The pointer over the window's middle (Qt then re-checks hover under it every frame), or away
# in the screen's corner: a user at rest leaves it anywhere.
pointer_over() { xdotool mousemove 960 540 mousemove 961 541; sleep 1; }
pointer_away() { xdotool mousemove 0 0; sleep 1; }
focused_pid() { xdotool getactivewindow getwindowpid 2>/dev/null || echo none; }
shown_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

launch "$floor" floor-idle
sleep 2
[[ $(focused_pid) == "$pid" ]] || echo "  (the floor's window does not have the focus)"
floor_rss=$(rss_mb "$pid")
floor_pss=$(pss_mb "$pid")
floor_kinds=$(rss_breakdown "$pid")
pointer_over
floor_over=$(idle_cpu "$pid")
pointer_away
floor_away=$(idle_cpu "$pid")
end_launch

mkfifo "$work/tray-in"
"$tray" <"$work/tray-in" >"$work/tray-out" 2>&1 &
tray_pid=$!
exec 3>"$work/tray-in"
home="$work/home-app"
runtime="$work/run-app"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
QT_MESSAGE_PATTERN='%{time yyyy-MM-dd HH:mm:ss.zzz} %{message}' HOME="$home" \
    XDG_RUNTIME_DIR="$runtime" "$app" >"$work/app.log" 2>&1 &
pid=$!
wait_for() { # file, text, seconds
    for _ in $(seq $(($3 * 20))); do grep -q -F -- "$2" "$1" && return 0; sleep 0.05; done
    return 1
}
wait_for "$work/tray-out" registered 20 || { echo "the tray item never registered"; exit 1; }
wait_for "$work/app.log" "$first_frame" 20 || { echo "the app showed no main window"; exit 1; }

sleep 10
app_mb=$(rss_mb "$pid")
echo "whole app in the tray, 3 engines (uptime:$(uptime | sed 's/.*load/ load/')):"
echo "  resident memory after 10 idle seconds, first start (no model yet: its download is tried): ${app_mb} MB beside the minimal window's ${floor_rss} MB (target < ${target_app_mb} MB): $(verdict "$app_mb" "$target_app_mb")"
echo "    proportional share $(pss_mb "$pid") MB beside ${floor_pss} MB"
echo "    by kind, MB: $(rss_breakdown "$pid")"
echo "    the minimal window:    ${floor_kinds}"
[[ $(focused_pid) == "$pid" ]] || echo "  (the notes window does not have the focus)"
pointer_over
cpu=$(idle_cpu "$pid")
echo "  idle processor over ${idle_seconds} s, notes window shown, the pointer over it: $(cpu_text "$cpu")"
echo "    beside the focused text area's $(cpu_text "$floor_over") (target ≤ the text area): $(verdict "$(cpu_of "$cpu")" "$(cpu_of "$floor_over")")"
pointer_away
cpu=$(idle_cpu "$pid")
echo "  idle processor over ${idle_seconds} s, notes window shown, the pointer away: $(cpu_text "$cpu")"
echo "    beside the focused text area's $(cpu_text "$floor_away") (target ≤ the text area): $(verdict "$(cpu_of "$cpu")" "$(cpu_of "$floor_away")")"

stamp_ms() { date -d "$1" +%s%3N; }
drawn="[StatusMenu] menú dibujado"
menu_times=()
for round in $(seq 5); do
    drawn_before=$(grep -c -F "$drawn" "$work/app.log" || true)
    echo activate >&3
    for _ in $(seq 100); do
        [[ $(grep -c -F "$drawn" "$work/app.log" || true) -gt $drawn_before ]] && break
        sleep 0.05
    done
    [[ $(grep -c -F "$drawn" "$work/app.log" || true) -gt $drawn_before ]] ||
        { echo "round $round: the menu never opened"; exit 1; }
    clicked=$(grep '^activated' "$work/tray-out" | tail -n1 | cut -d' ' -f2)
    drawn_line=$(grep -F "$drawn" "$work/app.log" | tail -n1)
    menu_times+=($(( $(stamp_ms "$(cut -d' ' -f1-2 <<<"$drawn_line")") - clicked )))
    xdotool key Escape
    sleep 0.5
done
menu_median=$(median "${menu_times[@]}")
echo "  tray click to the menu popup's first frame: runs ${menu_times[*]} ms, median ${menu_median} ms (target < ${target_menu_ms} ms): $(verdict "$menu_median" "$((target_menu_ms - 1))")"

# Hot key 1 hides the notes window.
xdotool key ctrl+shift+space
sleep 2
[[ $(shown_windows "$pid") -eq 0 ]] || echo "  (a window of the app is still shown)"
# The first minute follows the menu: Qt trims its font cache every 10 s after new fonts were
# loaded, and its painting threads end 30 s after their last use. The next minute is the rest.
for minute in "the minute after the menu" "the next minute"; do
    cpu=$(idle_cpu "$pid")
    echo "  idle processor over ${idle_seconds} s, notes window hidden, ${minute}: $(cpu_text "$cpu") (target 0): $(silent "$cpu")"
done
exec 3>&-
stop "$pid"
pid=

# Idle as on every later start: the model installed (a record and a file of an admitted size,
# sparse; the model is opened only by the first request that needs it), so nothing is fetched.
home="$work/home-installed"
models="$home/.local/share/zorvik/models"
mkdir -p "$models"
model_file=gemma-3n-E4B-it-Q4_K_M.gguf
truncate -s 4500000000 "$models/$model_file"
printf '{"fileName": "%s", "path": "%s", "downloaded": true, "size": 4500000000}\n' \
    "$model_file" "$models/$model_file" >"$models/installed-model.json"
QT_MESSAGE_PATTERN='%{time yyyy-MM-dd HH:mm:ss.zzz} %{message}' HOME="$home" \
    XDG_RUNTIME_DIR="$runtime" "$app" >"$work/app-installed.log" 2>&1 &
pid=$!
wait_for "$work/app-installed.log" "$first_frame" 20 || { echo "the app showed no main window"; exit 1; }
sleep 10
! grep -q -F "[Model] The model download" "$work/app-installed.log" ||
    echo "  (the installed model was not recognised: a download was tried)"
app_mb=$(rss_mb "$pid")
echo "  resident memory after 10 idle seconds, model installed: ${app_mb} MB (target < ${target_app_mb} MB): $(verdict "$app_mb" "$target_app_mb")"
echo "    proportional share $(pss_mb "$pid") MB"
echo "    by kind, MB: $(rss_breakdown "$pid")"
stop "$pid"
pid=
