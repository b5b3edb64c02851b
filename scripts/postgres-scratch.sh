#!/usr/bin/env bash
# A throwaway PostgreSQL server for the game-services tests and load test: a fresh cluster in a
# temporary folder, reached only through a Unix socket in that folder (no TCP port), with one
# empty database. Prints the database's address on standard output.
# Usage: scripts/postgres-scratch.sh start DIR   (prints postgresql:///vornak_test?host=DIR...)
#        scripts/postgres-scratch.sh stop DIR
# Run as root it runs the server as the 'postgres' user, which the Debian package creates.
# Tests need no durability, so fsync is off; PG_SCRATCH_DURABLE=1 keeps PostgreSQL's own default
# (for load measurements). PG_SCRATCH_PORT picks another port number for the socket's name.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
if [[ -z "$action" || -z "$dir" ]]; then
  sed -n '5,6s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
fi
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [[ -z "$bin" || ! -x "$bin/initdb" ]]; then
  echo "postgres-scratch: PostgreSQL is not installed (apt-get install postgresql)" >&2
  exit 1
fi
as_owner() {
  if ((EUID == 0)); then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}
port="${PG_SCRATCH_PORT:-54329}"
extra="-c fsync=off"
[[ "${PG_SCRATCH_DURABLE:-}" == 1 ]] && extra=""

case "$action" in
  start)
    mkdir -p "$dir"
    ((EUID == 0)) && chown postgres "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust --no-sync >"$dir/initdb.log" 2>&1
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses='' -k $dir -p $port $extra -c max_connections=200" start >/dev/null
    as_owner "$bin/createdb" -h "$dir" -p "$port" -U postgres vornak_test
    echo "postgresql:///vornak_test?host=$dir&port=$port&user=postgres"
    ;;
  stop)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *)
    echo "postgres-scratch: unknown action '$action'" >&2
    exit 2
    ;;
esac
