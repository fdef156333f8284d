#!/usr/bin/env bash
# Builds the game server's fuzz target (server/fuzz: its request handling and what it stores) with
# clang-14, libFuzzer, AddressSanitizer and UBSan in build-fuzz-online/ and runs it for a while on a
# copy of its seed corpus. The client's reply readers are fuzzed with the game's targets (fuzz.sh).
#   bash scripts/fuzz-online.sh [SECONDS=120] [TARGET...]    targets: ServerRequest
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ServerRequest)
command -v clang++-14 >/dev/null || { echo "fuzz-online.sh needs clang-14"; exit 1; }
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz-online -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -DCORVANE_WINDOW=OFF >/dev/null
cmake --build build-fuzz-online -j"${FUZZ_JOBS:-4}" --target "${targets[@]/#/corvane-fuzz-}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz-online/corpus/$t" "build-fuzz-online/findings/$t"
  if "build-fuzz-online/corvane-fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz-online/findings/$t/" \
      "build-fuzz-online/corpus/$t" "server/fuzz/corpus/$t" >"build-fuzz-online/$t.log" 2>&1; then
    echo "$t: $(grep -m1 'stat::number_of_executed_units' "build-fuzz-online/$t.log" | awk '{print $2}') runs, no finding"
  else
    echo "$t: FINDING, see build-fuzz-online/$t.log and build-fuzz-online/findings/$t/"
    status=1
  fi
done
exit $status
