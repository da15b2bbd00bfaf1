#!/usr/bin/env bash
# Runs Velmora. Installs what is missing and builds the desktop preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh desktop
exec build/desktop/app/velmora-demo "$@"
