#!/usr/bin/env bash
# Remakes quadrants.mp4, the video tests' film: 2 s at 25 fps, 64 x 36, four coloured quadrants
# that change colour at 1 s, and a 440 Hz tone (H.264 baseline + AAC stereo 44.1 kHz in MP4,
# the shipped films' format). Needs python3 and ffmpeg (only to remake it; it is committed).
set -euo pipefail
cd "$(dirname "$0")"
python3 - <<'PY' | ffmpeg -hide_banner -loglevel error -y \
  -f rawvideo -pix_fmt rgb24 -s 64x36 -r 25 -i - \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
  -map 0:v -map 1:a -c:v libx264 -profile:v baseline -pix_fmt yuv420p -g 25 -crf 18 \
  -c:a aac -ac 2 -ar 44100 -b:a 48k -movflags +faststart -shortest quadrants.mp4
import sys
# Top-left, top-right, bottom-left, bottom-right; the tests hold the same table.
first = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
second = [(255, 255, 0), (0, 255, 255), (255, 0, 255), (0, 0, 0)]
out = sys.stdout.buffer
for frame in range(50):
    colours = first if frame < 25 else second
    rows = bytearray()
    for y in range(36):
        for x in range(64):
            rows += bytes(colours[(1 if x >= 32 else 0) + (2 if y >= 18 else 0)])
    out.write(rows)
PY
# The streaming folder's manifest, as the films script writes one for the shipped films.
printf '{"version":1,"films":{"quadrants.mp4":{"seconds":2,"frames":50,"fps":25,"width":64,"height":36,"language":"en","bytes":%s}}}\n' \
  "$(stat -c %s quadrants.mp4)" >manifest.json
