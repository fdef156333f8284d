#!/usr/bin/env bash
# Peak memory of a bot's stage-1 run against the reference game server on loopback, with the players
# ahead on the leaderboard showing no head picture, a small one, or one that unpacks to 8000 x 8000
# (a 60 KB file). Prints each run's peak resident size, the result and how often the picture was
# fetched.
#   bash scripts/head-memory.sh [build folder=build-rel]
# Build Release first:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target corvane corvane-server
set -euo pipefail
cd "$(dirname "$0")/.."
b=${1:-build-rel}
for bin in corvane corvane-server; do
  [ -x "$b/$bin" ] || { echo "head-memory: $b/$bin not built"; exit 1; }
done
www=19990
work=$(mktemp -d /tmp/corvane-head-memory-XXXXXX)
mkdir -p "$work/www"
python3 - "$work/www" <<'PY'
import struct, sys, zlib
def png(side, path):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    z = zlib.compressobj(9)
    row = b"\0" * (side + 1)  # filter byte, then one grey row
    data = b"".join(z.compress(row) for _ in range(side)) + z.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", data) + chunk(b"IEND", b""))
png(8000, sys.argv[1] + "/big.png")
png(64, sys.argv[1] + "/small.png")
PY
(cd "$work/www" && exec python3 -m http.server "$www" --bind 127.0.0.1 >/dev/null 2>"$work/www.log") &
web=$!
server=
trap 'kill $web ${server:-} 2>/dev/null || true' EXIT

port=19700
for head in none small big; do
  # Ports of its own for each run's server: the last one's may not be free again yet.
  account=$((port += 1)) rank=$((port += 1))
  dir="$work/$head"
  mkdir -p "$dir/server" "$dir/client"
  "$b/corvane-server" --host 127.0.0.1 --account-port $account --rank-port $rank --data "$dir/server" >"$dir/server.log" 2>&1 &
  server=$!
  for p in $account $rank; do
    for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null && break; sleep 0.1; done
  done
  before=$(grep -c "GET /$head.png" "$work/www.log" || true)
  python3 - "$head" $account $rank $www "$b/corvane" "$dir/client" <<'PY'
import json, os, resource, subprocess, sys, urllib.request
head, account, rank, www, game, data = sys.argv[1:]
for i in range(3):
    r = json.load(urllib.request.urlopen(f"http://127.0.0.1:{account}/guest_register?uname=wx&openid=ahead-{i}"))
    url = "" if head == "none" else f"http://127.0.0.1:{www}/{head}.png"
    body = f"pid={r['pid']}&count={1000 + i}&name=ahead{i}&head={url}".encode()
    urllib.request.urlopen(f"http://127.0.0.1:{rank}/updateLeardBoard", body).read()
env = dict(os.environ, CORVANE_SETTING_GAME_SERVER_URL="http://127.0.0.1",
           CORVANE_SETTING_GAME_SERVER_ACCOUNT_PORT=account, CORVANE_SETTING_GAME_SERVER_RANK_PORT=rank)
out = subprocess.run([game, "--headless", "--bot", "--stage", "1", "--seed", "3", "--data", data], env=env,
                     capture_output=True, text=True).stdout
result = next((l for l in out.splitlines() if l.startswith("result:")), "result: none")
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"head {head:5}: peak {peak / 1024:.1f} MB, {result}", end="")
PY
  after=$(grep -c "GET /$head.png" "$work/www.log" || true)
  echo ", picture fetched $((after - before)) times"
  kill $server 2>/dev/null || true
  wait $server 2>/dev/null || true
  server=
done
rm -rf "$work"
