#!/usr/bin/env bash
# The screenshot gallery: every screen of the game at the standard sizes, in English and German,
# drawn by the desktop game (offscreen) and, where the browser build exists, by the browser build
# in headless Chromium, into one folder with an index.html that shows them side by side.
#   scripts/screenshots.sh [--out DIR] [--sizes "1280x720 ..."] [--languages "en de"] [--no-web]
#                          [--build DESKTOP-BUILD-DIR]
# DIR defaults to build/gallery, the build folder to build/desktop (built when it lacks the game). Each screenshot is also checked (velmora --check-screens): a
# missing picture, a text that overflows its box, a tap target under 44x44 CSS px; the problems
# are listed under each picture and in DIR/problems.txt. A tour that stops (a step it cannot do,
# such as a button off the screen) is listed in DIR/stopped.txt. Exit status 0 when every tour
# was played to its end (problems or not), 1 when one stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

out="$root/build/gallery"
sizes="1280x720 1024x768 844x390 390x844 2560x1080"
languages="en de"
web=1
build="$root/build/desktop"
while (($#)); do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --languages) languages="$2"; shift 2 ;;
    --no-web) web=0; shift ;;
    --build) build="$2"; shift 2 ;;
    *) echo "screenshots.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

game="$build/app/velmora"
server="$build/platform_server/velmora-platform"
if [[ ! -x "$game" || ! -x "$server" ]] && [[ "$build" == "$root/build/desktop" ]]; then
  scripts/build.sh desktop --target velmora --target velmora-platform
fi
tours="$root/resources/scripts/gallery"
content="$root/tests/app_script/content/feedback-level.json"

rm -rf "$out"
mkdir -p "$out"
work="$(mktemp -d)"
pid=""
stop() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

# One server for every run: the research rows of the tours go to a throwaway database.
"$server" serve --host 127.0.0.1 --port 0 --db "$work/platform.db" >"$work/listening" 2>"$work/server.log" &
pid=$!
address=""
for _ in $(seq 100); do
  address="$(sed -n 's/^velmora-platform listening on \(http:[^ ]*\)$/\1/p' "$work/listening")"
  [[ -n "$address" ]] && break
  sleep 0.1
done
[[ -n "$address" ]] || { echo "screenshots.sh: the platform server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
# The local server's public development keys (platform_server/config/development.json).
export VELMORA_API_KEY=DevOnlyApiKey016 VELMORA_POINTS_API_KEY=DevOnlyPointsKey019

# The game's language number in its stored settings (the columns of the translation table).
language_number() {
  case "$1" in
    da) echo 0 ;; en) echo 1 ;; es) echo 2 ;; de) echo 3 ;;
    *) echo "screenshots.sh: unknown language $1" >&2; exit 2 ;;
  esac
}

# tour name | script | options
tour_list() {
  echo "menus|menus.json|--signin none"
  echo "signin|signin.json|--signin wp"
  echo "worker|worker.json|--signin mturk"
  echo "consent|consent.json|--signin mturk --pid-login --query ?pid=gallery-\$RUN"
  echo "kitchen|kitchen.json|--signin none --content $content"
}

failed=0
run=0
for language in $languages; do
  for size in $sizes; do
    shots="$out/desktop/$language/$size"
    mkdir -p "$shots"
    while IFS='|' read -r name script options; do
      run=$((run + 1))
      data="$work/data-$run"
      mkdir -p "$data"
      echo "{\"Orv.Localization.Language\": $(language_number "$language")}" >"$data/settings.json"
      status=0
      # shellcheck disable=SC2086
      "$game" --offscreen --size "$size" --platform "$address" --data-dir "$data" --seed 26 \
        ${options//\$RUN/$run} --script "$tours/$script" --screenshots "$shots" --check-screens \
        >"$work/$name-$language-$size.log" 2>&1 || status=$?
      # 1: research rows left unconfirmed (a panel worker's rows from before the id wait for the
      # next start); only a step that could not be done (2) or a crash leaves pictures out.
      if ((status > 1)); then
        echo "screenshots.sh: the $name tour at $size in $language stopped:" >&2
        grep -m1 "^velmora: " "$work/$name-$language-$size.log" >&2 || tail -3 "$work/$name-$language-$size.log" >&2
        # Kept for a look: a tour that stops without a message has crashed.
        cp "$work/$name-$language-$size.log" "$out/" 2>/dev/null || true
        echo "$language $size $name tour stopped: $(grep -m1 '^velmora: --script' "$work/$name-$language-$size.log" | sed 's/^[^:]*: [^:]*: //' || echo "exit status $status")" >>"$out/stopped.txt"
        failed=1
      fi
      sed -n "s/^\[warning\] Screen check \"\(.*\)\": \(.*\)$/$language $size \1: \2/p" \
        "$work/$name-$language-$size.log" >>"$out/problems.txt"
    done < <(tour_list)
    echo "desktop $language $size: $(find "$shots" -name '*.png' | wc -l) pictures"
  done
done
touch "$out/problems.txt" "$out/stopped.txt"

if ((web)); then
  web_build="$root/build/web"
  if [[ -f "$root/tests/gallery/web-gallery.mjs" && -f "$web_build/web-root/index.html" ]] && command -v node >/dev/null &&
    [[ -f "$root/tests/web/node_modules/playwright-core/package.json" ]]; then
    VELMORA_WEB_APP="$web_build/web-root" VELMORA_PLATFORM_SERVER="$server" \
      node "$root/tests/gallery/web-gallery.mjs" "$out/browser" "$sizes" "$languages" || failed=1
  else
    echo "screenshots.sh: no browser half yet (it needs tests/gallery/web-gallery.mjs, the browser build and npm ci in tests/web): desktop only"
  fi
fi

# The index: one row per screen, a column per size, desktop and browser side by side.
{
  echo '<!doctype html><meta charset="utf-8"><title>Velmora screenshot gallery</title>'
  echo '<style>body{font:14px sans-serif;margin:1em}img{max-width:320px;max-height:240px;border:1px solid #888}'
  echo 'td{vertical-align:top;padding:4px}.p{color:#b00;font-size:12px;max-width:320px}</style>'
  echo "<h1>Velmora screenshot gallery</h1><p>$(date -u '+%Y-%m-%d %H:%M UTC'), $(git rev-parse --short HEAD 2>/dev/null || true)</p>"
  for language in $languages; do
    echo "<h2>$language</h2><table><tr><th>screen</th>"
    for size in $sizes; do echo "<th>$size desktop</th><th>$size browser</th>"; done
    echo "</tr>"
    find "$out/desktop/$language" -name '*.png' -printf '%f\n' | sort -n -u | while read -r file; do
      screen="${file%.png}"
      echo "<tr><td>$screen</td>"
      for size in $sizes; do
        for side in desktop browser; do
          picture="$side/$language/$size/$file"
          if [[ -f "$out/$picture" ]]; then
            echo "<td><a href=\"$picture\"><img src=\"$picture\" loading=\"lazy\"></a>"
            grep -F "$language $size $screen: " "$out/problems.txt" | sed "s/^$language $size $screen: //" |
              sed 's/&/\&amp;/g; s/</\&lt;/g; s/^/<div class="p">/; s/$/<\/div>/' || true
            echo "</td>"
          else
            echo "<td>—</td>"
          fi
        done
      done
      echo "</tr>"
    done
    echo "</table>"
  done
} >"$out/index.html"
echo "gallery: $out/index.html ($(wc -l <"$out/problems.txt") problems, listed in $out/problems.txt)"
exit "$failed"
