#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window backend need.
# Runs as root or through sudo; does nothing when everything is already there.
# Bullet and tweeny are only benchmark peers (bench/): the game never links them. Emscripten, Node and
# chromium build the browser build and run its tests (headless, over the browser's DevTools pipe);
# googletest's sources build the engine's and game's tests for it, run under Node.
set -euo pipefail
pkgs=(build-essential cmake pkg-config git
      nlohmann-json3-dev libsimdjson-dev libcurl4-openssl-dev libstb-dev zlib1g-dev
      libcpp-httplib-dev libsqlite3-dev libssl-dev libpqxx-dev postgresql wrk libboost1.81-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libbullet-dev libtweeny-dev
      libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libepoxy-dev libvorbis-dev
      fonts-wqy-microhei fonttools python3-fonttools emscripten nodejs chromium
      xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libgles2
      dpkg-dev lintian systemd curl appstream iproute2)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# Another install (a second terminal, the desktop's updater) may hold apt's locks: wait for it
# instead of failing at once.
lock_wait=${CORVANE_APT_LOCK_WAIT:-600}
apt_opts=(-o "DPkg::Lock::Timeout=${lock_wait}")
lock_busy() {
  command -v fuser >/dev/null 2>&1 || return 1
  $SUDO fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >/dev/null 2>&1
}
if lock_busy; then
  echo "another package install holds apt's lock; waiting up to ${lock_wait} s for it to finish"
fi
echo "installing: ${missing[*]}"
$SUDO apt-get "${apt_opts[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
