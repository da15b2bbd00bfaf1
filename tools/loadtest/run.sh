#!/usr/bin/env bash
# Starts a throwaway velmora-platform on a free loopback port with a fresh database, runs
# velmora-loadtest against it with the given options, and stops the server.
#   tools/loadtest/run.sh [BUILD_DIR] -- --players 100 --pace play --mode batch
set -euo pipefail
build="build/desktop"
if [[ $# -gt 0 && "$1" != "--" ]]; then
  build="$1"
  shift
fi
[[ "${1:-}" == "--" ]] && shift
folder="$(mktemp -d)"
pid=""
: >"$folder/listening"
echo '{"log_requests": false}' >"$folder/config.json"
trap 'kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
"$build/platform_server/velmora-platform" serve --host 127.0.0.1 --port 0 --db "$folder/load.db" \
  --config "$folder/config.json" >>"$folder/listening" 2>"$folder/server.log" &
pid=$!
address=""
for _ in $(seq 1 200); do
  address="$(sed -n 's/^velmora-platform listening on \(http:[^ ]*\)$/\1/p' "$folder/listening")"
  [[ -n "$address" ]] && break
  sleep 0.05
done
[[ -n "$address" ]] || { echo "run.sh: the server did not start" >&2; cat "$folder/server.log" >&2; exit 1; }
keys="$build/platform_server/velmora-platform.development.json"
export VELMORA_API_KEY="${VELMORA_API_KEY:-$(sed -n 's/.*"api_key": *"\([^"]*\)".*/\1/p' "$keys")}"
${LOADTEST_WRAPPER:-} "$build/tools/loadtest/velmora-loadtest" --server "$address" --db "$folder/load.db" \
  --fixture "$(dirname "$0")/demo-good-play.json" "$@"
