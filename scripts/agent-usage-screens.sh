#!/usr/bin/env bash
# Screenshots of the agent usage view in its test window under a private Xvfb with openbox:
# not connected, the consent alert, connected, and the accordion open. The view talks to a local
# HTTPS usage server (self-signed certificate, trusted by the test window only) and reads a
# scratch home with a login file and session logs; the token goes into a private keyring.
# Usage: scripts/agent-usage-screens.sh [build-dir] [out-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${1:-}" != --inside ]]; then
    build=${1:-$root/build}
    out=${2:-$build/screens}
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    preview=$(cd "$build" && pwd)/tests/agent_usage_preview
    [[ -x "$preview" ]] || { echo "build $preview first (make build)" >&2; exit 1; }
    exec bash "$root/scripts/with-private-keyring.sh" bash "$0" --inside "$preview" "$out"
fi
preview=$2
out=$3
scratch=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# The usage answer and the scratch home.
home=$scratch/home
mkdir -p "$home/.claude/projects/-home-user-zorvik"
printf '{"claudeAiOauth":{"accessToken":"screens-token-1234"}}' >"$home/.claude/.credentials.json"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
reset=$(date -u -d '+2 hours' +%Y-%m-%dT%H:00:00Z)
week=$(date -u -d '+4 days' +%Y-%m-%dT09:00:00Z)
cat >"$scratch/usage.json" <<JSON
{"five_hour":{"utilization":37,"resets_at":"$reset"},
 "seven_day":{"utilization":64,"resets_at":"$week"},
 "limits":[{"kind":"weekly_scoped","percent":82,"resets_at":"$week",
            "scope":{"model":{"display_name":"Opus"}}}]}
JSON
log=$home/.claude/projects/-home-user-zorvik/session.jsonl
for i in $(seq 1 40); do
    printf '{"timestamp":"%s","requestId":"r%d","message":{"id":"m%d","model":"claude-alpha-4-1-20250805","usage":{"input_tokens":120,"output_tokens":850,"cache_read_input_tokens":42000,"cache_creation_input_tokens":3100}}}\n' "$now" "$i" "$i" >>"$log"
done
for i in $(seq 1 12); do
    printf '{"timestamp":"%s","requestId":"s%d","message":{"id":"n%d","model":"claude-beta-3-5-20241022","usage":{"input_tokens":900,"output_tokens":95}}}\n' "$now" "$i" "$i" >>"$log"
done

# The usage server.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$scratch/key.pem" -out "$scratch/cert.pem" 2>/dev/null
python3 - "$scratch/cert.pem" "$scratch/key.pem" "$scratch/usage.json" >"$scratch/port" <<'PY' &
import http.server, ssl, sys
class Usage(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = open(sys.argv[3], "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Usage)
tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
tls.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = tls.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
pids+=($!)
for _ in $(seq 50); do [[ -s "$scratch/port" ]] && break; sleep 0.1; done
port=$(cat "$scratch/port")

# A private display.
for n in $(seq 160 199); do [[ -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp &
pids+=($!)
export DISPLAY=":$n"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

QT_QPA_PLATFORM=xcb "$preview" --home "$home" --ca "$scratch/cert.pem" \
    --usage-url "https://127.0.0.1:$port/api/oauth/usage" \
    --defaults "$scratch/user-defaults.json" >"$scratch/preview.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Agent usage test window" 2>/dev/null | head -1) && [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the test window did not appear" >&2; cat "$scratch/preview.log" >&2; exit 1; }
xdotool windowmove --sync "$window" 40 40
sleep 0.5
shot() { import -window root "$out/agent-usage-$1.png"; echo "$out/agent-usage-$1.png"; }

shot 1-not-connected
# The credits button of the Claude row (x 68, 4 + 28 below the top, 18 high).
xdotool mousemove --window "$window" 90 $((6 + 4 + 28 + 9)) click 1
alert=""
for _ in $(seq 100); do
    alert=$(xdotool search --name '^Zorvik$' 2>/dev/null | head -1) && [[ -n "$alert" ]] && break
    sleep 0.1
done
[[ -n "$alert" ]] || { echo "the consent alert did not appear" >&2; exit 1; }
sleep 0.5
shot 2-consent
xdotool windowactivate --sync "$alert" key Return
sleep 3
shot 3-connected
# A click on the Claude row opens the accordion.
xdotool mousemove --window "$window" 200 $((6 + 14)) click 1
sleep 1
shot 4-expanded
grep -v "^$" "$scratch/preview.log" || true
