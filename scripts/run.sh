#!/usr/bin/env bash
# Runs Velmora against the local platform server. Installs what is missing and builds first.
#   scripts/run.sh [--data DIR] [game options...]
#       starts velmora-platform on a free loopback port (database under DIR), then the desktop game
#       (velmora) in a window pointed at it; stops the server when the game ends. With no display
#       it plays the scripted demo headless instead and prints its summary. The game starts in the
#       start menu without signing in unless the options say otherwise: --signin wp (the sign-in
#       panel) or --signin anon (anonymously).
#   scripts/run.sh --web [--data DIR]
#       the browser build, served with the research data by the same server; Ctrl+C stops it.
# DIR defaults to $XDG_DATA_HOME/velmora/run (or .../web-run), else ~/.local/share/velmora/...:
# outside the build folders, so that a clean build never takes the research data with it.
set -euo pipefail
cd "$(dirname "$0")/.."

web=0
if [[ "${1:-}" == "--web" ]]; then
  web=1
  shift
fi
data_root="${XDG_DATA_HOME:-$HOME/.local/share}/velmora"
if ((web)); then
  data="${VELMORA_WEB_RUN_DATA:-$data_root/web-run}"
else
  data="${VELMORA_RUN_DATA:-$data_root/run}"
fi
game_args=()
signin_given=0
while (($#)); do
  case "$1" in
    --data)
      [[ $# -ge 2 ]] || { echo "run.sh: --data needs a folder" >&2; exit 2; }
      data="$2"
      shift 2
      ;;
    --data=*)
      data="${1#--data=}"
      shift
      ;;
    --signin | --signin=*)
      if ((web)); then
        echo "run.sh: --signin is for the desktop game; in the browser put signin= in the page's address" >&2
        exit 2
      fi
      signin_given=1
      game_args+=("$1")
      shift
      ;;
    *)
      if ((web)); then
        echo "run.sh: unknown option $1 (usage: scripts/run.sh --web [--data DIR])" >&2
        exit 2
      fi
      game_args+=("$1")
      shift
      ;;
  esac
done

# Development runs and the demo start as they always did, straight into the start menu.
((signin_given)) || game_args=(--signin none "${game_args[@]}")

build=build/desktop
server="$build/platform_server/velmora-platform"
game="$build/app/velmora"
web_root=build/web/web-root
scripts/install-deps.sh
if ((web)); then
  scripts/build-web.sh
  scripts/build.sh desktop --target velmora-platform
  [[ -f "$web_root/index.html" ]] || { echo "run.sh: no $web_root/index.html after the browser build" >&2; exit 1; }
else
  scripts/build.sh desktop
fi

mkdir -p "$data"
data="$(cd "$data" && pwd)"
db="$data/velmora-platform.db"
log="$data/velmora-platform.log"
listening="$(mktemp)"
pid=""
stop() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  pid=""
  rm -f "$listening"
}
trap stop EXIT

serve_args=(serve --host 127.0.0.1 --port 0 --db "$db")
((web)) && serve_args+=(--web-root "$web_root")
"$server" "${serve_args[@]}" >"$listening" 2>>"$log" &
pid=$!

# The server names its port on standard output once it accepts requests.
address=""
for _ in $(seq 1 200); do
  address="$(sed -n 's/^velmora-platform listening on \(http:[^ ]*\)$/\1/p' "$listening")"
  [[ -n "$address" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [[ -z "$address" ]]; then
  echo "run.sh: the platform server did not start; its log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi

research_data() {
  cat <<EOF
Research data: $db
  server log:     $log
  list tables:    $server tables --db "$db"
  export a table: $server export --db "$db" --table NAME --out NAME.csv
  (both read the file without disturbing a running server)
EOF
}

if ((web)); then
  trap 'echo; echo "run.sh: stopping the server"; exit 0' INT TERM
  cat <<EOF

Velmora in the browser: open $address/index.html?signin=none
  (launch parameters go in the address, e.g. $address/index.html?m=165&r=110&pid=abc&signin=none;
   a demo plays itself with $address/index.html?script=scripts/demo-good.json&signin=none;
   signin=wp opens the sign-in panel first, signin=anon signs in anonymously)

$(research_data)

Press Ctrl+C to stop the server.
EOF
  wait "$pid" || true
  pid=""
  echo "run.sh: the platform server stopped; see $log" >&2
  exit 1
fi

# The game uses the server's development keys unless keys are configured (the server then reads
# the same variables).
dev_keys="$build/platform_server/velmora-platform.development.json"
dev_key() { sed -n "s/.*\"$1\": *\"\\([^\"]*\\)\".*/\\1/p" "$dev_keys"; }
export VELMORA_API_KEY="${VELMORA_API_KEY:-$(dev_key api_key)}"
export VELMORA_POINTS_API_KEY="${VELMORA_POINTS_API_KEY:-$(dev_key points_api_key)}"

status=0
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: the platform server is at $address; starting the game" >&2
  "$game" --platform "$address" --data-dir "$data/game" "${game_args[@]}" || status=$?
else
  summary="$data/demo-summary.json"
  echo "run.sh: no display found: playing the scripted demo headless instead" >&2
  echo "run.sh: (for the game in a window on this machine: xvfb-run -a scripts/run.sh)" >&2
  game_log="$data/demo.log"
  "$game" --headless --platform "$address" --data-dir "$data/game" \
    --script resources/scripts/demo-good.json --summary "$summary" "${game_args[@]}" 2>"$game_log" || status=$?
  if ((status != 0)); then
    echo "run.sh: the demo stopped (exit status $status); the end of its log ($game_log):" >&2
    tail -n 5 "$game_log" >&2
  fi
  echo "The demo's summary as JSON: $summary"
  echo "The demo's log: $game_log"
fi
stop
echo
research_data
exit "$status"
