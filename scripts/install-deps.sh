#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window backend need.
# Runs as root or through sudo; does nothing when everything is already there.
set -euo pipefail
pkgs=(build-essential cmake pkg-config git
      nlohmann-json3-dev libcurl4-openssl-dev libstb-dev zlib1g-dev
      libcpp-httplib-dev libsqlite3-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
      fonts-wqy-microhei
      xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 libgles2)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
