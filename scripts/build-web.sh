#!/usr/bin/env bash
# Builds the browser preset with Debian's Emscripten. Every library that does not belong to a
# desktop backend is compiled, so code that does not port is caught at once.
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten's optimizer finds acorn through NODE_PATH (Debian keeps node modules here).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
# The packaged cache is read-only; keep our own writable copy so ports and flags can add to it.
export EM_CACHE="${EM_CACHE:-$PWD/build/emcache}"
if [[ ! -d "$EM_CACHE" ]]; then
  mkdir -p "$(dirname "$EM_CACHE")"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi
if [[ ! -f build/web/CMakeCache.txt ]]; then
  cmake --preset web
fi
cmake --build --preset web -j "$(nproc)"
echo "build-web.sh: browser build complete in build/web"
