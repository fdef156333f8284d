#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang-14, libFuzzer, AddressSanitizer and UBSan (in
# build-fuzz/, apart from the normal build) and runs each for a while on a copy of its seed corpus.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      (default: 600 s each, every target, one after another)
#   FUZZ_PARALLEL=1 bash scripts/fuzz.sh 600        (all targets at once)
#
# Targets: TableReader, SaveReader, PrefsReader, ServerReply (the client's readers of server replies). A finding stops its target and leaves the input as
# build-fuzz/findings/<target>/crash-*; the summary prints each target's run count.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(TableReader SaveReader PrefsReader ServerReply)
command -v clang++-14 >/dev/null || { echo "fuzz.sh needs clang-14 (apt-get install clang-14)"; exit 1; }

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -DCORVANE_WINDOW=OFF \
  >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-4}" --target "${targets[@]/#/corvane-fuzz-}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p build-fuzz/logs
run() {
  local t=$1
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  # The first folder is the working corpus (new inputs go there); the seeds are only read.
  "build-fuzz/corvane-fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t/" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
    >"build-fuzz/logs/$t.log" 2>&1
}
status=0
pids=()
for t in "${targets[@]}"; do
  if [ -n "${FUZZ_PARALLEL:-}" ]; then run "$t" & pids+=($!); else run "$t" || status=1; fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "build-fuzz/logs/$t.log" | tail -1 || true)
  if ls "build-fuzz/findings/$t"/* >/dev/null 2>&1; then
    echo "$t: FINDING (see build-fuzz/logs/$t.log and build-fuzz/findings/$t/)"; status=1
  else
    [ -z "$runs" ] && status=1
    echo "$t: ${runs:-no run count (see build-fuzz/logs/$t.log)}, nothing found"
  fi
done
exit $status
