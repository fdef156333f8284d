#!/usr/bin/env bash
# Builds the browser build and serves it, with the leaderboard and accounts, from the reference server
# and its embedded database; prints the address to open. Stop it with Ctrl-C.
#   bash scripts/play-web.sh          this machine only (http://127.0.0.1:8080/)
#   bash scripts/play-web.sh --lan    the machine's network address, for a phone on the same network
# CORVANE_WEB_PORT picks another port than 8080.
set -euo pipefail
cd "$(dirname "$0")/.."
lan=0
for a in "$@"; do
  case "$a" in
    --lan) lan=1 ;;
    *) echo "usage: bash scripts/play-web.sh [--lan]" >&2; exit 2 ;;
  esac
done
bash scripts/install-deps.sh
jobs=$(nproc)
# The server, from the desktop build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCORVANE_WERROR=OFF -DCORVANE_SANITIZE=OFF >/dev/null
cmake --build build -j"$jobs" --target corvane-server
# The page: the game as WebAssembly with its assets (emscripten's tools find their modules there).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$jobs" --target corvane-page

host=127.0.0.1
server_args=()
if [ "$lan" = 1 ]; then
  # The address this machine reaches its network by (the one its default route leaves from).
  host=$(ip -4 route get 1.1.1.1 2>/dev/null | awk '{for (i = 1; i < NF; i++) if ($i == "src") print $(i + 1)}')
  [ -n "$host" ] || host=$(hostname -I 2>/dev/null | awk '{print $1}')
  if [ -z "$host" ]; then
    echo "play-web: this machine has no network address to serve on" >&2
    exit 1
  fi
  # Plain HTTP beyond this machine: for a phone on a trusted home network only.
  server_args+=(--allow-plain-http)
fi
port=${CORVANE_WEB_PORT:-8080}
data="${XDG_DATA_HOME:-$HOME/.local/share}/corvane/web-server"
mkdir -p "$data"
build/corvane-server --host "$host" --data "$data" --web build-web/page --web-port "$port" "${server_args[@]}" \
  >"$data/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$server" 2>/dev/null; then
  echo "play-web: the server did not start:" >&2
  cat "$data/server.log" >&2
  exit 1
fi
if [ "$lan" = 1 ]; then
  echo "play-web: on a phone on the same network, open  http://$host:$port/"
  echo "          (plain HTTP to your network; Ctrl-C stops the server)"
else
  echo "play-web: open  http://$host:$port/  (Ctrl-C stops the server; log: $data/server.log)"
fi
wait "$server"
