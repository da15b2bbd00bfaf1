#!/usr/bin/env bash
# Installs the Debian packages Velmora builds and tests with. Idempotent: packages that are
# already present are skipped, and apt-get runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libsqlite3-dev sqlite3 libsodium-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core librsvg2-bin python3-minimal valgrind
  python3-pandas
  xvfb xauth
)
if [[ "${VELMORA_WITH_FUZZ:-1}" == "1" ]]; then
  # The fuzz targets: clang with libFuzzer and the sanitizer runtimes; llvm-symbolizer names the
  # frames of a crash report.
  PACKAGES+=(clang-14 libclang-rt-14-dev llvm-14)
fi
if [[ "${VELMORA_WITH_WEB:-1}" == "1" ]]; then
  # fontTools and brotli cut the fonts for the browser to the characters the game writes.
  PACKAGES+=(emscripten nodejs node-acorn chromium python3-fonttools python3-brotli)
fi
if [[ "${VELMORA_WITH_AUDIO_TOOLS:-0}" == "1" ]]; then
  # Only to remake resources/audio/ (tools/audio/make_library.sh): the clips are committed, so
  # the build and the tests never need these.
  PACKAGES+=(sox libsox-fmt-base vorbis-tools fluidsynth fluid-soundfont-gm espeak-ng python3-numpy
    ffmpeg)
fi
if [[ "${VELMORA_WITH_MEDIA_TOOLS:-0}" == "1" ]]; then
  # Only to remake resources/streaming/ (tools/video/make_films.sh): the films are committed, so
  # the build and the tests never need these. rsvg-convert and the fonts are build dependencies.
  PACKAGES+=(ffmpeg espeak-ng)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
if [[ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial -e auxfiles)" ]]; then
  $SUDO apt-get update
fi
if ! DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
