#!/usr/bin/env bash
# One game per save folder: while a game holds the folder, a second one on it prints the message
# and exits with status 2, and the first goes on as if nothing had happened.
# Usage: tests/app/one_game_per_folder.sh VORNAK
set -euo pipefail
vornak="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-lock.XXXXXX")"
trap 'kill "$first" 2>/dev/null || true; rm -rf -- "$work"' EXIT
save="$work/save"
mkfifo "$work/commands"
"$vornak" --headless --save-dir "$save" --seed 1 --clock "2026-05-01 09:00:00" <"$work/commands" >"$work/first.out" 2>/dev/null &
first=$!
exec 3>"$work/commands"
echo "set gold 777" >&3
# The first game holds the folder once its lock file is there and locked.
for ((i = 0; i < 100; i++)); do
  [[ -e "$save/vornak.lock" ]] && ! flock -n "$save/vornak.lock" true && break
  sleep 0.05
done

status=0
"$vornak" --headless --save-dir "$save" --seed 1 </dev/null >"$work/second.out" 2>"$work/second.err" || status=$?
expected="Vornak is already running with the save folder $save"
if [[ $status != 2 || "$(cat "$work/second.err")" != "$expected" || -s "$work/second.out" ]]; then
  echo "one_game_per_folder: the second game: status $status, said '$(cat "$work/second.err")'" >&2
  exit 1
fi

printf 'stats\nquit\n' >&3
exec 3>&-
wait "$first" || { echo "one_game_per_folder: the first game failed" >&2; exit 1; }
grep -q '"gold":777' "$work/first.out" || { echo "one_game_per_folder: the first game lost its state" >&2; exit 1; }
echo "one_game_per_folder: the second game was refused, the first went on"
