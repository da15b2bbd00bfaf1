#!/usr/bin/env bash
# Remakes resources/audio/ from the scripts here. Needs the audio tools, which the build does
# not: VELMORA_WITH_AUDIO_TOOLS=1 scripts/install-deps.sh installs them.
set -euo pipefail
cd "$(dirname "$0")"
for tool in sox soxi oggenc fluidsynth espeak-ng ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make_library: $tool is missing" >&2; exit 2; }
done
[[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ]] || { echo "make_library: fluid-soundfont-gm is missing" >&2; exit 2; }
exec /usr/bin/python3 make_library.py "$@"
