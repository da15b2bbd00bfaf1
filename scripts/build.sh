#!/usr/bin/env bash
# Configures and builds a preset (default: desktop). Usage: scripts/build.sh [preset] [cmake build args...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-desktop}"
shift || true
if [[ ! -f "build/${preset}/CMakeCache.txt" ]]; then
  cmake --preset "$preset"
fi
cmake --build --preset "$preset" -j "$(nproc)" "$@"
