#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it: a window when a display is
# there, otherwise the headless bot plays a stage and prints what happens.
# Unless a game server is configured (CORVANE_SETTING_GAME_SERVER_URL or --server URL), the reference
# server is started on 127.0.0.1 with its embedded database and the game is pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=OFF -DCORVANE_SANITIZE=OFF
cmake --build build -j"$(nproc)"

args=("$@")
if [ -z "${CORVANE_SETTING_GAME_SERVER_URL:-}" ] && [[ " $* " != *" --server "* ]]; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/corvane/server"
  mkdir -p "$data"
  build/corvane-server --host 127.0.0.1 --data "$data" >"$data/server.log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/8801) 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$server" 2>/dev/null; then
    args+=(--server http://127.0.0.1)
  else
    echo "play: the reference game server did not start (see $data/server.log); playing offline"
  fi
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/corvane "${args[@]}"
else
  build/corvane --headless --bot "${args[@]}"
fi
