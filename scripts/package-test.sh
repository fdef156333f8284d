#!/usr/bin/env bash
# Builds the two Debian packages from a Release build (build-pkg/), unpacks them into a temporary
# folder and runs what was unpacked: the game's --version and headless boot, the server's --help and a
# leaderboard read. Then checks the packages with lintian (no errors) and the service unit with
# systemd-analyze verify.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CORVANE_JOBS:-$(nproc)}
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
cmake --build build-pkg -j"$jobs"
rm -f build-pkg/corvane*.deb
(cd build-pkg && cpack -G DEB)
game_deb=$(ls build-pkg/corvane_*.deb)
server_deb=$(ls build-pkg/corvane-server_*.deb)
echo "packages: $game_deb $server_deb"

root=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"

# The unpacked game reads its assets beside itself, not from this source tree.
version=$(env -u CORVANE_ASSETS "$root/usr/games/corvane" --version)
echo "$version"
grep -q "^corvane [0-9]" <<<"$version"
grep -q "($root/usr/share/games/corvane/assets/tables)" <<<"$version"
env -u CORVANE_ASSETS CORVANE_SETTING_GAME_SERVER_URL= "$root/usr/games/corvane" --headless --data "$root/profile" \
  | tee "$root/boot.txt"
grep -q "home" "$root/boot.txt"

"$root/usr/bin/corvane-server" --help | grep -q -- "--config"
account_port=$((20000 + RANDOM % 20000))
rank_port=$((account_port + 1))
"$root/usr/bin/corvane-server" --config "$root/etc/corvane-server/corvane-server.conf" --data "$root/server-data" \
  --tables "$root/usr/share/corvane-server/tables" \
  --account-port "$account_port" --rank-port "$rank_port" > "$root/server.log" 2>&1 &
server_pid=$!
board=""
for _ in $(seq 1 100); do
  if board=$(curl -sf "http://127.0.0.1:$rank_port/getLeardBoard?begin=0&count=10"); then break; fi
  sleep 0.1
done
echo "leaderboard: $board"
[ "$board" = "[]" ]
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""

# The unit as installed, with its binary where the package puts it; the system's own units beside it
# (the targets it names), without replacing the package's.
cp -rn /usr/lib/systemd/system/. "$root/usr/lib/systemd/system/"
systemd-analyze verify --root="$root" corvane-server.service

appstreamcli validate --no-net "$root/usr/share/metainfo/org.corvane.Corvane.metainfo.xml"
lintian --fail-on error --suppress-tags binary-without-manpage "$game_deb" "$server_deb"
echo "package test: passed"
