#!/usr/bin/env bash
# The gallery test: renders the screenshot gallery (desktop, English, every standard size) and
# fails on a problem the checks find (missing picture, text overflowing its box, tap target under
# 44x44 CSS px) or a tour that stops, unless known-faults.txt lists it. A listed fault that no
# longer occurs is reported so that its line can go.
#   check-gallery.sh SOURCE-DIR DESKTOP-BUILD-DIR OUT-DIR
set -uo pipefail
source_dir="$1"
build="$2"
out="$3"
known="$source_dir/tests/gallery/known-faults.txt"

"$source_dir/scripts/screenshots.sh" --out "$out" --languages en --no-web --build "$build" >"$out.log" 2>&1
status=$?
if [[ ! -f "$out/problems.txt" || ! -f "$out/stopped.txt" ]]; then
  echo "the gallery was not made (exit status $status):"
  tail -20 "$out.log"
  exit 1
fi

# A fault without its measured size, so that one line covers every frame of a screen.
normalise() { sed -E 's/ [0-9]+×[0-9]+ px$//; s/ \(".*"\)$//' | sort -u; }
cat "$out/problems.txt" "$out/stopped.txt" | normalise >"$out/found.txt"
grep -v '^#' "$known" | grep -v '^$' | sort -u >"$out/known.txt"

new="$(comm -23 "$out/found.txt" "$out/known.txt")"
gone="$(comm -13 "$out/found.txt" "$out/known.txt")"
echo "gallery: $(find "$out/desktop" -name '*.png' | wc -l) pictures, $(wc -l <"$out/found.txt") faults found," \
  "$(wc -l <"$out/known.txt") known; $out/index.html"
if [[ -n "$gone" ]]; then
  echo "fixed (remove these lines from tests/gallery/known-faults.txt):"
  echo "$gone" | sed 's/^/  /'
fi
if [[ -n "$new" ]]; then
  echo "new faults:"
  echo "$new" | sed 's/^/  /'
  exit 1
fi
exit 0
