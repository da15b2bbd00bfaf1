#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds the desktop preset, runs every test with
# CTest, then checks that the browser build still compiles. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset desktop
cmake --build --preset desktop -j "$(nproc)"
# Under a virtual display the desktop backend's window tests run too; without one they skip.
if command -v xvfb-run >/dev/null && [[ -z "${DISPLAY:-}" ]]; then
  xvfb-run -a -s "-screen 0 1280x800x24" ctest --preset desktop
else
  ctest --preset desktop
fi
if [[ "${VELMORA_WITH_WEB:-1}" == "1" ]]; then
  scripts/build-web.sh
fi
echo "test.sh: all tests passed"
