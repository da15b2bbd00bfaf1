#!/usr/bin/env bash
# Runs one group of the browser build's tests; exit 77 (CTest: skipped) when something they need
# is absent: the browser build (scripts/build-web.sh), Node, Chromium, playwright-core, or (for the
# game) the platform server.
#   run-web-tests.sh glue|browser|site WEB-BUILD-DIR [ARTIFACTS-DIR [VELMORA-PLATFORM]]
set -uo pipefail
kind="$1"
build="$2"
artifacts="${3:-$build/test-output/web}"
server="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "skipped: $*"
  exit 77
}
command -v node >/dev/null || skip "no node on PATH"
case "$kind" in
  glue)
    program="$build/tests/web/node/web-glue-test.js"
    [[ -f "$program" ]] || skip "no browser build at $build (scripts/build-web.sh makes it)"
    # Emscripten's Node loader must not find a fetch of Node's own.
    exec node --no-experimental-fetch "$here/node/run-glue.mjs" "$program"
    ;;
  browser)
    [[ -f "$build/web-root/index.html" ]] || skip "no browser build at $build (scripts/build-web.sh makes it)"
    [[ -f "$build/tests/web/showcase/index.html" ]] || skip "no showcase page in $build (rebuild the browser build)"
    [[ -n "$server" && -x "$server" ]] || skip "no velmora-platform executable to serve the game"
    chromium="$(command -v chromium || command -v chromium-browser)" || skip "no chromium on PATH"
    if [[ ! -f "$here/node_modules/playwright-core/package.json" ]]; then
      (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) ||
        skip "playwright-core is not installed (npm ci in tests/web)"
    fi
    echo "browser tests: showcase.test.mjs, film.test.mjs, packages.test.mjs, then game.test.mjs, in $chromium"
    CHROMIUM="$chromium" VELMORA_WEB_APP="$build/web-root" VELMORA_WEB_SHOWCASE="$build/tests/web/showcase" \
      VELMORA_PLATFORM_SERVER="$server" VELMORA_WEB_ARTIFACTS="$artifacts" \
      exec node --test --test-concurrency=1 "$here/showcase.test.mjs" "$here/film.test.mjs" "$here/packages.test.mjs" \
        "$here/game.test.mjs"
    ;;
  site)
    # The platform's own web pages and the study dashboard: no browser build needed, only the server
    # (and, for the dashboard's plays, the desktop game beside it).
    [[ -n "$server" && -x "$server" ]] || skip "no velmora-platform executable"
    chromium="$(command -v chromium || command -v chromium-browser)" || skip "no chromium on PATH"
    if [[ ! -f "$here/node_modules/playwright-core/package.json" ]]; then
      (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) ||
        skip "playwright-core is not installed (npm ci in tests/web)"
    fi
    CHROMIUM="$chromium" VELMORA_PLATFORM_SERVER="$server" VELMORA_WEB_ARTIFACTS="$artifacts" \
      exec node --test --test-concurrency=1 "$here/site.test.mjs" "$here/dashboard.test.mjs"
    ;;
  *)
    echo "usage: run-web-tests.sh glue|browser|site WEB-BUILD-DIR [ARTIFACTS-DIR [VELMORA-PLATFORM]]" >&2
    exit 2
    ;;
esac
