#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL server: a fresh cluster in a temporary folder, run as an
# unprivileged user (PostgreSQL refuses root), reachable only through a socket in that folder. The
# command sees its connection string in CORVANE_TEST_POSTGRES (and CORVANE_SERVER_POSTGRES is left
# alone). Without PostgreSQL installed the command runs anyway and the PostgreSQL tests skip.
#   bash scripts/with-postgres.sh ctest --test-dir build
set -euo pipefail

find_bin() {
  local name=$1
  if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return; fi
  local c
  for c in /usr/lib/postgresql/*/bin/"$name"; do [ -x "$c" ] && { echo "$c"; return; }; done
  return 1
}

if ! postgres=$(find_bin postgres) || ! initdb=$(find_bin initdb) || ! pg_ctl=$(find_bin pg_ctl); then
  echo "with-postgres: no PostgreSQL server found (Debian package 'postgresql'); the PostgreSQL tests are skipped"
  exec "$@"
fi

dir=$(mktemp -d /tmp/corvane-pg-XXXXXX)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  chown "$user" "$dir"
  as_user=(runuser -u "$user" --)
fi
cleanup() {
  "${as_user[@]}" "$pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

"${as_user[@]}" "$initdb" -D "$dir/data" -U corvane --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log"; echo "with-postgres: initdb failed"; exit 1; }
"${as_user[@]}" "$pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-k $dir -c listen_addresses='' -c max_connections=200 -c fsync=off" start >/dev/null ||
  { cat "$dir/server.log"; echo "with-postgres: the server did not start"; exit 1; }
echo "with-postgres: PostgreSQL $("$postgres" --version | awk '{print $3}') running in $dir"

export CORVANE_TEST_POSTGRES="host=$dir port=5432 dbname=postgres user=corvane"
set +e
"$@"
rc=$?
set -e
exit $rc
