#!/usr/bin/env bash
# Remakes resources/streaming/ (every film, manifest.json, the figures in its README) from the
# game's own scripted plays. Needs the media tools, which the build does not:
# VELMORA_WITH_MEDIA_TOOLS=1 scripts/install-deps.sh installs them. Builds the game first.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in ffmpeg ffprobe espeak-ng rsvg-convert cmake; do
  command -v "$tool" >/dev/null || { echo "make_films: $tool is missing" >&2; exit 2; }
done
[[ "$(ffmpeg -hide_banner -encoders 2>/dev/null)" == *libx264* ]] || { echo "make_films: ffmpeg lacks libx264" >&2; exit 2; }
[[ -f build/desktop/CMakeCache.txt ]] || cmake --preset desktop >/dev/null
cmake --build --preset desktop -j 6 --target velmora velmora-platform >/dev/null
exec /usr/bin/python3 tools/video/make_films.py "$@"
