#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it: a window when a display is
# there, otherwise the headless bot plays a stage and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=OFF -DCORVANE_SANITIZE=OFF
cmake --build build -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/corvane "$@"
else
  exec build/corvane --headless --bot "$@"
fi
