#!/usr/bin/env bash
# The browser build's frame rate beside the desktop build's at the busiest moment of stage 1, side by
# side in one run, and their ratio:
#   bash scripts/web-fps.sh [--rounds N] [--cores LIST] [--no-build] [--rel DIR] [--web DIR]
# Each round runs these one after the other, each pinned to the same cores (taskset -c LIST; default all):
#   desktop   bench BM_WindowStageBossFight/stage:1 of the Release build: a window on its own Xvfb,
#             Mesa's software GL (llvmpipe), no vsync, no pacing
#   browser   the page in chromium, in a window on an Xvfb of its own, drawing with the same Mesa GL
#             (ANGLE on the system's GL ES), frame-rate limit and vsync off
#   headless  the page in headless chromium with its own software GL (SwiftShader), uncapped the same way
# All three play stage 1 at 540 x 960 from the login, with every weapon family's count raised by 3, to
# the first boss; 60 frames after it comes out they count frames, each advancing the game by 1/60 s. The
# browser runs count as many frames as the desktop run of the same round did, so they cover the same
# stretch of the fight. Prints each round's figures and, at the end, the medians and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=3
cores=""
build=1
rel=build-rel
web=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift ;;
    --cores) cores=$2; shift ;;
    --no-build) build=0 ;;
    --rel) rel=$2; shift ;;
    --web) web=$2; shift ;;
    *) echo "usage: bash scripts/web-fps.sh [--rounds N] [--cores LIST] [--no-build] [--rel DIR] [--web DIR]" >&2; exit 2 ;;
  esac
  shift
done
chromium=$(command -v chromium || true)
for tool in node Xvfb taskset; do
  command -v "$tool" >/dev/null || { echo "web-fps: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done
[ -n "$chromium" ] || { echo "web-fps: chromium is missing (bash scripts/install-deps.sh)" >&2; exit 1; }

if [ "$build" = 1 ]; then
  jobs=$(nproc)
  [ -f "$rel/build.ninja" ] || [ -f "$rel/Makefile" ] ||
    cmake -S . -B "$rel" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON >/dev/null
  cmake --build "$rel" -j"$jobs" --target corvane-bench corvane-server
  export NODE_PATH=/usr/share/nodejs
  [ -f "$web/build.ninja" ] || [ -f "$web/Makefile" ] || emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$web" -j"$jobs" --target corvane-page
fi
for f in "$rel/corvane-bench" "$rel/corvane-server" "$web/page/index.html"; do
  [ -e "$f" ] || { echo "web-fps: $f is not built (run without --no-build)" >&2; exit 1; }
done
pin=()
[ -z "$cores" ] || pin=(taskset -c "$cores")

out=$(mktemp -d /tmp/corvane-web-fps-XXXXXX)
trap 'rm -rf "$out"' EXIT
# A member of the one JSON object on FILE's first line, or of the bench's first benchmark.
member() { node -e '
  const j = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const o = j.benchmarks ? j.benchmarks[0] : j;
  const v = o[process.argv[2]];
  console.log(typeof v === "number" ? (Number.isInteger(v) ? v : v.toFixed(1)) : String(v));' "$1" "$2"; }

echo "web-fps: $rounds rounds on cores ${cores:-all}; the first boss of stage 1, 540 x 960, every family +3"
desktop_fps=() browser_fps=() headless_fps=() browser_ratio=() headless_ratio=()
for r in $(seq "$rounds"); do
  "${pin[@]}" "$rel/corvane-bench" --benchmark_filter='^BM_WindowStageBossFight/stage:1/' \
    --benchmark_format=json >"$out/desktop.json" 2>"$out/desktop.err" || { cat "$out/desktop.err" >&2; exit 1; }
  if [ "$(member "$out/desktop.json" error_occurred)" = true ]; then
    echo "web-fps: the desktop run failed: $(member "$out/desktop.json" error_message)" >&2
    exit 1
  fi
  frames=$(member "$out/desktop.json" iterations)
  d=$(member "$out/desktop.json" fps)
  desktop_fps+=("$d")
  echo "round $r desktop   $d fps over $frames frames, $(member "$out/desktop.json" draw_calls) draw calls, $(member "$out/desktop.json" label)"
  for gl in system swiftshader; do
    "${pin[@]}" node tests/web/browser/FrameRate.js "$rel/corvane-server" "$web/page" "$chromium" \
      --frames "$frames" --gl "$gl" --uncapped >"$out/$gl.json" 2>"$out/$gl.err" || { cat "$out/$gl.err" >&2; exit 1; }
    b=$(member "$out/$gl.json" fps)
    name=browser
    ratio=$(awk -v b="$b" -v d="$d" 'BEGIN {printf "%.2f", b / d}')
    if [ "$gl" = system ]; then
      browser_fps+=("$b") browser_ratio+=("$ratio")
    else
      headless_fps+=("$b") headless_ratio+=("$ratio") name=headless
    fi
    echo "round $r $name  $b fps ($ratio of the desktop's) over $(member "$out/$gl.json" frames) frames, $(member "$out/$gl.json" drawCalls) draw calls, $(member "$out/$gl.json" width) x $(member "$out/$gl.json" height), $(member "$out/$gl.json" gl)"
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
md=$(median "${desktop_fps[@]}")
mb=$(median "${browser_fps[@]}")
mh=$(median "${headless_fps[@]}")
echo "median   desktop $md fps, browser (Mesa GL) $mb fps, headless (SwiftShader) $mh fps"
echo "ratio    browser / desktop: $(median "${browser_ratio[@]}") (rounds: ${browser_ratio[*]})"
echo "ratio    headless / desktop: $(median "${headless_ratio[@]}") (rounds: ${headless_ratio[*]})"
