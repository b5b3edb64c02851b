#!/usr/bin/env bash
# Three game installations and one game-services server: Ann and Bob sign up from the sign-in
# page of two installations and see each other on the leaderboards, Bob's push message reaches
# Ann, and the cloud save Ann made on the first is offered on a third. The server runs on a free
# loopback port with a fresh SQLite file; the scripts in tests/e2e/services/ name it @ADDRESS@.
# Usage: tests/e2e/services_server.sh VORNAK VORNAK_SERVICES
# Compares the runs' output with tests/e2e/services_server.expected (UPDATE_EXPECTED=1 rewrites it).
set -euo pipefail

(($# == 2)) || { sed -n '6s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2; }
vornak="$(realpath "$1")"
services="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
expected="$here/services_server.expected"

work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-services-e2e.XXXXXX")"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT

"$services" --data "$work/services.db" --port 0 --pwhash-ops 1 --pwhash-mem-kib 8192 >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q "serving" "$work/server.out" 2>/dev/null && break
  sleep 0.05
done
address="$(sed -n 's|.*serving http://\([^ ]*\) on .*|\1|p' "$work/server.out")"
[[ -n "$address" ]] || { echo "services_server: the server did not start:" >&2; cat "$work/server.out" >&2; exit 1; }

actual="$work/actual"
: >"$actual"
# NAME SAVE-FOLDER: one run of one installation, its output and exit status appended.
play() {
  sed "s|@ADDRESS@|$address|g" "$here/services/$1.vks.in" >"$work/$1.vks"
  mkdir -p "$work/$2"
  echo "== $1" >>"$actual"
  set +e
  timeout 120 "$vornak" --headless --save-dir "$work/$2" --data-dir "$repo/data" --seed 31 \
    --clock "2026-05-01 09:00:00" --script "$work/$1.vks" >>"$actual" 2>"$work/$1.err"
  echo "exit: $?" >>"$actual"
  set -e
  grep -h "Received a new message" "$work/$1.err" >>"$actual" || true
}
play ann home
play bob away
play ann-laptop laptop
play ann-laptop-again laptop
sed -i "s|$address|<server>|g" "$actual"

if [[ "${UPDATE_EXPECTED:-}" == 1 ]]; then
  cp "$actual" "$expected"
  echo "services_server: wrote $expected"
  exit 0
fi
if ! diff -u "$expected" "$actual"; then
  echo "services_server: the output differs from $expected" >&2
  exit 1
fi
