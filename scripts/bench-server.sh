#!/usr/bin/env bash
# Load benchmark of the reference game server on loopback with wrk: leaderboard reads and updates,
# on SQLite and (with PostgreSQL installed) on PostgreSQL. Prints requests per second, server errors
# and lost updates (a player's stored best that is not the highest score posted for it).
#   bash scripts/bench-server.sh [seconds=10] [server binary=build-rel/corvane-server]
# Build the server in Release first:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF && cmake --build build-rel --target corvane-server
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
bin=${2:-build-rel/corvane-server}
command -v wrk >/dev/null || { echo "bench-server: wrk is not installed (bash scripts/install-deps.sh)"; exit 1; }
[ -x "$bin" ] || { echo "bench-server: $bin not built"; exit 1; }
players=200
SECOND_SERVER=
threads=4
connections=64

run_one() {  # storage label, extra server arguments...
  local label=$1; shift
  local dir; dir=$(mktemp -d /tmp/corvane-bench-XXXXXX)
  "$bin" --host 127.0.0.1 --account-port 18777 --rank-port 18801 --threads 96 --data "$dir" "$@" >"$dir/server.log" 2>&1 &
  local pid=$!
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/18801) 2>/dev/null && break; sleep 0.1; done
  python3 - "$dir/pids" "$players" <<'PY'
import json, sys, urllib.request
out, n = sys.argv[1], int(sys.argv[2])
with open(out, "w") as f:
    for i in range(n):
        r = json.load(urllib.request.urlopen(f"http://127.0.0.1:18777/guest_register?uname=wx&openid=bench-{i}"))
        f.write(r["pid"] + "\n")
        body = f"pid={r['pid']}&count={i}&name=player{i}&head=".encode()
        urllib.request.urlopen("http://127.0.0.1:18801/updateLeardBoard", body).read()
PY
  echo "== $label: leaderboard read (50 rows), ${seconds}s, $threads threads, $connections connections"
  wrk -t$threads -c$connections -d"${seconds}s" -s server/bench/read.lua http://127.0.0.1:18801 | grep -E "Requests/sec|Non-2xx|Socket errors|Latency"
  local second=""
  if [ -n "$SECOND_SERVER" ]; then
    # A second server process on the same database takes half of the updates.
    "$bin" --host 127.0.0.1 --account-port 28777 --rank-port 28801 --threads 96 "$@" >"$dir/server2.log" 2>&1 &
    second=$!
    for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/28801) 2>/dev/null && break; sleep 0.1; done
    echo "== $label: leaderboard update, ${seconds}s, two server processes on one database, a wrk run on each"
    CORVANE_BENCH_PIDS="$dir/pids" CORVANE_BENCH_EXPECT="$dir/expect2" CORVANE_BENCH_SEED=5 \
      wrk -t$threads -c$connections -d"${seconds}s" -s server/bench/update.lua http://127.0.0.1:28801 >"$dir/wrk2.txt" &
    local wrk2=$!
  else
    echo "== $label: leaderboard update, ${seconds}s"
  fi
  CORVANE_BENCH_PIDS="$dir/pids" CORVANE_BENCH_EXPECT="$dir/expect" \
    wrk -t$threads -c$connections -d"${seconds}s" -s server/bench/update.lua http://127.0.0.1:18801 |
    grep -E "Requests/sec|Non-2xx|Socket errors|Latency"
  if [ -n "$second" ]; then
    wait "$wrk2"
    echo "   second process:"; grep -E "Requests/sec|Non-2xx|Socket errors" "$dir/wrk2.txt"
  fi
  sleep 0.5  # the last answers in flight
  python3 - "$dir"/expect* <<'PY'
import json, sys, urllib.request
expect = {}
for name in sys.argv[1:]:
    for line in open(name):
        pid, s = line.split()
        expect[pid] = max(expect.get(pid, -1), int(s))
rows = json.load(urllib.request.urlopen("http://127.0.0.1:18801/getLeardBoard?begin=0&count=100"))
rows += json.load(urllib.request.urlopen("http://127.0.0.1:18801/getLeardBoard?begin=100&count=100"))
best = sorted(expect.values(), reverse=True)
stored = sorted((r["Count"] for r in rows), reverse=True)[:len(best)]
lost = sum(1 for a, b in zip(best, stored) if a != b)
print(f"   players updated: {len(expect)}, lost updates: {lost}")
PY
  kill "$pid"; wait "$pid" 2>/dev/null || true
  if [ -n "$second" ]; then kill "$second"; wait "$second" 2>/dev/null || true; fi
  echo "   server errors logged: $(grep -c failed "$dir/server.log" || true)"
  rm -rf "$dir"
}

if [ -n "${CORVANE_BENCH_INNER:-}" ]; then
  # Inside with-postgres.sh: PostgreSQL when it started one.
  if [ -n "${CORVANE_TEST_POSTGRES:-}" ]; then
    SECOND_SERVER=1 run_one PostgreSQL --postgres "$CORVANE_TEST_POSTGRES"
  else
    echo "== PostgreSQL: not installed, skipped"
  fi
  exit 0
fi
run_one SQLite
CORVANE_BENCH_INNER=1 bash scripts/with-postgres.sh bash "$0" "$seconds" "$bin"
