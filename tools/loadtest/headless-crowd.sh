#!/usr/bin/env bash
# Plays N headless games of a script at once against one throwaway local platform and prints the
# CPU time per game (compare N=1 with N=100), the rows stored and any game that failed.
#   tools/loadtest/headless-crowd.sh [N] [SCRIPT]
set -euo pipefail
N=${1:-100}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRIPT=${2:-$ROOT/resources/scripts/demo-good.json}
BUILD=${VELMORA_BUILD:-$ROOT/build/desktop}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-crowd.XXXXXX")
trap 'kill "$SERVER" 2>/dev/null || true; rm -rf "$WORK"' EXIT

echo '{"max_connections_per_address": 1024, "log_requests": false}' > "$WORK/config.json"
"$BUILD/platform_server/velmora-platform" serve --db "$WORK/platform.db" --port 0 --config "$WORK/config.json" \
  > "$WORK/serve.out" 2> "$WORK/serve.err" &
SERVER=$!
for _ in $(seq 100); do grep -q listening "$WORK/serve.out" 2>/dev/null && break; sleep 0.1; done
URL=$(grep -o 'http://[^ ]*' "$WORK/serve.out")
export VELMORA_API_KEY=${VELMORA_API_KEY:-DevOnlyApiKey016}

GAMES=()
for i in $(seq "$N"); do
  /usr/bin/time -f "%U %S %e" -o "$WORK/time.$i" "$BUILD/app/velmora" --headless --signin none \
    --platform "$URL" --data-dir "$WORK/data.$i" --script "$SCRIPT" > "$WORK/game.$i.log" 2>&1 &
  GAMES+=($!)
done
FAILED=0
for pid in "${GAMES[@]}"; do wait "$pid" || FAILED=$((FAILED + 1)); done
cat "$WORK"/time.* | awk '{u += $1; s += $2; e += $3; n++}
  END {printf "%d games: CPU %.2f s per game (user %.2f, system %.2f), wall %.2f s per game\n", n, (u + s) / n, u / n, s / n, e / n}'
echo "user_action rows stored: $(sqlite3 "$WORK/platform.db" 'SELECT count(*) FROM user_action')"
echo "games that failed: $FAILED"
