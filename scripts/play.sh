#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DTHL_BUILD_TESTS=OFF -DTHL_BUILD_BENCH=OFF
exec "$root/build/bin/tuohuanglu"
