#!/usr/bin/env bash
# Load benchmark of the reference game server on loopback, on SQLite and (with PostgreSQL installed)
# on PostgreSQL:
#  - the latency of a real leaderboard read and a real login, alone and while 200 half-sent requests
#    and 200 silent sockets (from 127.0.0.2-127.0.0.9) are held open (server/bench/slow_clients.py);
#  - wrk: leaderboard reads with 64 and with 1000 connections (requests per second, timeouts), and
#    updates (server errors, lost updates: a player's stored best that is not the highest posted).
#   bash scripts/bench-server.sh [seconds=10] [server binary=build-rel/corvane-server]
# Build the server in Release first:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF && cmake --build build-rel --target corvane-server
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
bin=${2:-build-rel/corvane-server}
command -v wrk >/dev/null || { echo "bench-server: wrk is not installed (bash scripts/install-deps.sh)"; exit 1; }
[ -x "$bin" ] || { echo "bench-server: $bin not built"; exit 1; }
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true  # 1000 wrk connections and the server's sockets
players=200
SECOND_SERVER=
threads=4
connections=64
# Every connection of wrk comes from 127.0.0.1: room for all of them from one address.
serve_args=(--host 127.0.0.1 --threads 16 --per-address 4000 --writes-per-minute 0 --max-score 2000000000
            --log-level errors)

wrk_summary() { grep -E "Requests/sec|Non-2xx|Socket errors|Latency" || true; }

run_one() {  # storage label, extra server arguments...
  local label=$1; shift
  local dir; dir=$(mktemp -d /tmp/corvane-bench-XXXXXX)
  head -c 48 /dev/urandom | base64 >"$dir/account.key"
  "$bin" "${serve_args[@]}" --account-port 18777 --rank-port 18801 --data "$dir" \
    --account-key-file "$dir/account.key" "$@" >"$dir/server.log" 2>&1 &
  local pid=$!
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/18801) 2>/dev/null && break; sleep 0.1; done
  python3 - "$dir/pids" "$players" <<'PY'
import json, sys, urllib.request
out, n = sys.argv[1], int(sys.argv[2])
with open(out, "w") as f:
    for i in range(n):
        r = json.load(urllib.request.urlopen(f"http://127.0.0.1:18777/guest_register?uname=wx&openid=bench-{i}"))
        f.write(r["pid"] + " " + r["secret"] + "\n")
        body = f"pid={r['pid']}&count={i}&name=player{i}&head=&secret={r['secret']}".encode()
        urllib.request.urlopen("http://127.0.0.1:18801/updateLeardBoard", body).read()
PY
  echo "== $label: a real read and login, alone and beside slow clients"
  python3 server/bench/slow_clients.py 18777 18801 bench-1
  echo "== $label: leaderboard read (50 rows), ${seconds}s, $threads threads, $connections connections"
  wrk -t$threads -c$connections -d"${seconds}s" -s server/bench/read.lua http://127.0.0.1:18801 | wrk_summary
  echo "== $label: leaderboard read (50 rows), ${seconds}s, $threads threads, 1000 connections"
  wrk -t$threads -c1000 -d"${seconds}s" -s server/bench/read.lua http://127.0.0.1:18801 | wrk_summary
  local second=""
  if [ -n "$SECOND_SERVER" ]; then
    # A second server process on the same database (and account key) takes half of the updates.
    "$bin" "${serve_args[@]}" --account-port 28777 --rank-port 28801 --data "$dir/second" \
      --account-key-file "$dir/account.key" "$@" >"$dir/server2.log" 2>&1 &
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
    wrk -t$threads -c$connections -d"${seconds}s" -s server/bench/update.lua http://127.0.0.1:18801 | wrk_summary
  if [ -n "$second" ]; then
    wait "$wrk2"
    echo "   second process:"; wrk_summary <"$dir/wrk2.txt"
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
  echo "   server errors logged: $(grep -c ' 5[0-9][0-9] \| failed' "$dir/server.log" || true)"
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
