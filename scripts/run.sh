#!/usr/bin/env bash
# Runs Velmora. Installs what is missing and builds the desktop preset first.
#   scripts/run.sh [game options...]   the desktop game (velmora) in a window; with no display,
#                                      the headless scripted demo (velmora-demo) instead
#   scripts/run.sh --web [--data DIR]  the browser build, served with the research data by the local
#                                      platform server on a free loopback port; Ctrl+C stops it
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" != "--web" ]]; then
  scripts/install-deps.sh
  scripts/build.sh desktop
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/desktop/app/velmora "$@"
  fi
  echo "run.sh: no display found: running the headless demo instead (velmora-demo)." >&2
  echo "run.sh: for the game in a window on this machine, try: xvfb-run -a build/desktop/app/velmora --screenshot menu.png" >&2
  exec build/desktop/app/velmora-demo "$@"
fi

shift
# Kept outside the build folders so that a clean build never takes the research data with it.
data="${VELMORA_WEB_RUN_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/velmora/web-run}"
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
    *)
      echo "run.sh: unknown option $1 (usage: scripts/run.sh --web [--data DIR])" >&2
      exit 2
      ;;
  esac
done

server=build/desktop/platform_server/velmora-platform
web_root=build/web/web-root
scripts/install-deps.sh
scripts/build-web.sh
scripts/build.sh desktop --target velmora-platform
[[ -f "$web_root/index.html" ]] || { echo "run.sh: no $web_root/index.html after the browser build" >&2; exit 1; }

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
trap 'echo; echo "run.sh: stopping the server"; exit 0' INT TERM

"$server" serve --host 127.0.0.1 --port 0 --db "$db" --web-root "$web_root" >"$listening" 2>>"$log" &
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

cat <<EOF

Velmora in the browser: open $address/
  (launch parameters go in the address, e.g. $address/index.html?m=165&r=110&pid=abc)

Research data: $db
  server log:     $log
  list tables:    $server tables --db "$db"
  export a table: $server export --db "$db" --table NAME --out NAME.csv
  (both read the file without disturbing the server)

Press Ctrl+C to stop the server.
EOF
wait "$pid" || true
pid=""
echo "run.sh: the platform server stopped; see $log" >&2
exit 1
