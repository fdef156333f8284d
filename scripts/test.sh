#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and the address and
# undefined-behaviour sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=ON
cmake --build build -j"$jobs"
# Sanitizer findings must fail the run, not scroll by.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The window tests start a virtual X server of their own (Xvfb, installed above; Mesa's software GL
# draws there), so they need no display and run side by side without taking each other's focus.
# The PostgreSQL cases run against a throw-away server started here (they skip when there is none).
# The shipped tables, screen layouts and 3D models pass the validator.
build/corvane validate assets
bash scripts/with-postgres.sh ctest --test-dir build --output-on-failure -j"$jobs"
# The Debian packages, built from a Release build, unpacked and run; lintian and systemd-analyze on them.
CORVANE_JOBS="$jobs" bash scripts/package-test.sh
