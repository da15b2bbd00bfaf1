#!/usr/bin/env bash
# Two velmora-platform serve processes on one throwaway PostgreSQL database, the load tool's
# players split over both (as behind a load balancer); then the stored rows and their distinct
# idempotency keys (equal when every row is stored exactly once).
#   tools/loadtest/two-servers-postgres.sh PLAYERS row|batch [play|fast]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
if [[ -z "${VELMORA_TEST_STORE_URL:-}" ]]; then
  exec "$ROOT/scripts/with-postgres.sh" "$0" "$@"
fi
players=$1 mode=$2 pace=${3:-play}
build=${VELMORA_BUILD:-$ROOT/build/desktop}
work=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
echo '{"log_requests": false}' >"$work/config.json"
addresses=()
for s in 1 2; do
  "$build/platform_server/velmora-platform" serve --port 0 --db "$VELMORA_TEST_STORE_URL" \
    --config "$work/config.json" >"$work/listening.$s" 2>"$work/server.$s.log" &
  servers+=($!)
  for _ in $(seq 200); do grep -q listening "$work/listening.$s" && break; sleep 0.05; done
  address=$(sed -n 's/^velmora-platform listening on \(http:[^ ]*\)$/\1/p' "$work/listening.$s")
  [[ -n "$address" ]] || { echo "server $s did not start" >&2; cat "$work/server.$s.log" >&2; exit 1; }
  addresses+=("$address")
done
keys="$build/platform_server/velmora-platform.development.json"
export VELMORA_API_KEY="${VELMORA_API_KEY:-$(sed -n 's/.*"api_key": *"\([^"]*\)".*/\1/p' "$keys")}"
tools=()
for s in 0 1; do
  share=$(((players + 1 - s) / 2))
  ((share > 0)) || continue
  "$build/tools/loadtest/velmora-loadtest" --server "${addresses[$s]}" --fixture "$ROOT/tools/loadtest/demo-good-play.json" \
    --players "$share" --mode "$mode" --pace "$pace" >"$work/report.$s" 2>&1 &
  tools+=($!)
done
status=0
for t in "${tools[@]}"; do wait "$t" || status=1; done
for s in 0 1; do [[ -f "$work/report.$s" ]] && { echo "-- server $((s + 1))"; cat "$work/report.$s"; }; done
psql=$(ls /usr/lib/postgresql/*/bin/psql | head -1)
echo "user_action rows | distinct keys: $("$psql" "$VELMORA_TEST_STORE_URL" -Atc \
  'SELECT count(*) || '"' | '"' || count(DISTINCT idempotency_key) FROM user_action')"
exit "$status"
