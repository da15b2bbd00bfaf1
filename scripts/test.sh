#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds the desktop and browser presets, then
# runs every test with CTest (the browser tests use the browser build), each fuzz target for a
# few seconds (VELMORA_FUZZ_SECONDS, default 6; VELMORA_WITH_FUZZ=0 leaves fuzzing out) and the
# format check (scripts/format.sh --check). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The format check takes seconds; its verdict comes at the end, after the tests have run.
format_status=0
scripts/format.sh --check || format_status=$?
cmake --preset desktop
cmake --build --preset desktop -j "$(nproc)"
if [[ "${VELMORA_WITH_WEB:-1}" == "1" ]]; then
  scripts/build-web.sh
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
# Fuzzing goes first so that CTest's summary stays the closing lines; a crash still fails the run.
fuzz_status=0
if [[ "${VELMORA_WITH_FUZZ:-1}" == "1" ]]; then
  scripts/fuzz.sh "${VELMORA_FUZZ_SECONDS:-6}" || fuzz_status=$?
fi
# Under a virtual display the desktop backend's window tests run too; without one they skip.
if command -v xvfb-run >/dev/null && [[ -z "${DISPLAY:-}" ]]; then
  xvfb-run -a -s "-screen 0 1280x800x24" ctest --preset desktop
else
  ctest --preset desktop
fi
if ((fuzz_status != 0)); then
  echo "test.sh: the fuzz targets failed (see the fuzz: lines above)"
  exit "$fuzz_status"
fi
if ((format_status != 0)); then
  echo "test.sh: some files differ from .clang-format (listed above); scripts/format.sh reformats them"
  exit "$format_status"
fi
echo "test.sh: all tests passed"
