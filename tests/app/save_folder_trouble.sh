#!/usr/bin/env bash
# The headless game on a save folder that is full or cannot be written: it starts or refuses with
# the reason, keeps running, undoes what it could not save, tells the player once, and loses
# nothing that was saved before. The full disk is a small tmpfs in a private mount namespace
# (unshare, no root needed); the read-only store is a file the game's user may not write.
# Usage: tests/app/save_folder_trouble.sh VORNAK
# Exit 0 when every case holds, 1 on the first that does not, 77 when no case could be set up.
set -euo pipefail

vornak="$(realpath "$1")"
self="$(realpath "${BASH_SOURCE[0]}")"
clock=(--clock "2026-05-01 10:00:00" --seed 7)

fail() {
  echo "save_folder_trouble: $*" >&2
  exit 1
}
# Runs the game on SAVE with console lines from standard input; its output goes to OUT.
game() {
  local save="$1" out="$2"
  shift 2
  "$vornak" --headless --save-dir "$save" "${clock[@]}" "$@" >"$out" 2>"$out.err" || true
}
expect() {
  local file="$1" text="$2"
  grep -qF -- "$text" "$file" || { cat "$file" "$file.err" >&2 || true; fail "'$text' missing from $file"; }
}
refuse() {
  local file="$1" text="$2"
  if grep -qF -- "$text" "$file"; then cat "$file" >&2; fail "'$text' found in $file"; fi
}
fill() {
  dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null || true
}

if [[ "${1:-}" != --inside ]] && [[ "${2:-}" != --inside ]]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  ran=0
  # In a mount namespace of our own: a tmpfs we can fill.
  if unshare -rm true 2>/dev/null; then
    unshare -rm "$self" "$vornak" --inside "$work"
    ran=1
  else
    echo "save_folder_trouble: no private mount namespace here; the full-disk cases are skipped" >&2
  fi

  # A store its user may not write: as an unprivileged user (root may write anything).
  as_user=()
  if ((EUID == 0)); then
    command -v setpriv >/dev/null || { ((ran)) && exit 0 || exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 777 "$work"
    # A tree checked out in a private folder is out of that user's reach: it plays a copy.
    if ! "${as_user[@]}" test -x "$vornak"; then
      mkdir "$work/copy"
      cp "$vornak" "$work/copy/vornak"
      cp -r "$(dirname "$self")/../../data" "$work/copy/data"
      chmod -R a+rX "$work/copy"
      vornak="$work/copy/vornak"
      clock+=(--data-dir "$work/copy/data")
    fi
  fi
  save="$work/readonly"
  printf 'wait 2\nset gold 4242\nquit\n' | "${as_user[@]}" "$vornak" --headless --save-dir "$save" "${clock[@]}" \
    >"$work/ro1" 2>&1 || fail "the first run on $save failed"
  chmod 444 "$save/preferences.db"
  printf 'wait 2\nset gold 9\nstats\npopup\nwait 1\nset gold 8\nstats\nquit\n' |
    "${as_user[@]}" "$vornak" --headless --save-dir "$save" "${clock[@]}" >"$work/ro2" 2>"$work/ro2.err" || true
  expect "$work/ro2" '"gold":4242'
  refuse "$work/ro2" '"gold":9'
  expect "$work/ro2" 'Your progress cannot be saved: the save folder cannot be written to'
  chmod 644 "$save/preferences.db"
  printf 'stats\nquit\n' | "${as_user[@]}" "$vornak" --headless --save-dir "$save" "${clock[@]}" >"$work/ro3" 2>&1 || true
  expect "$work/ro3" '"gold":4242'
  [[ -z "${SHOW:-}" ]] || cat "$work"/ro2
  echo "save_folder_trouble: all cases hold"
  exit 0
fi

# --- Inside the namespace: root of our own mounts. ---
work="$3"
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=3m tmpfs "$disk"

# 1. Starting on a full disk says so and leaves nothing behind.
fill "$disk"
game "$disk/new" "$work/start" <<<$'stats\nquit'
expect "$work/start.err" "the disk is full"
[[ ! -e "$disk/new" ]] || fail "a start on a full disk left $(ls -A "$disk/new")"
rm -f "$disk/filler"

# 2. A save made with room, then the disk fills: every change is undone and said once; the game
# goes on, and what was saved before is all there after a restart with room again.
save="$disk/save"
game "$save" "$work/before" <<<$'wait 2\nset gold 4242\ngive-exp 5000\nstats\nquit'
expect "$work/before" '"gold":4242'
fill "$disk"
game "$save" "$work/full" <<<$'wait 2\nset gold 9\nstats\npopup\nevents\nwait 2\nset gold 8\nstats\nquit'
expect "$work/full" '"gold":4242'
refuse "$work/full" '"gold":9'
refuse "$work/full" '"gold":8'
expect "$work/full" 'Your progress cannot be saved: the disk is full'
[[ "$(grep -c 'cannot be saved' "$work/full")" == 1 ]] || fail "the failure was shown more than once"
rm -f "$disk/filler"
game "$save" "$work/after" <<<$'stats\nset gold 77\nstats\nquit'
expect "$work/after" '"gold":4242'
expect "$work/after" '"gold":77'

# 3. A read-only save folder: the same, whoever runs the game.
[[ -z "${SHOW:-}" ]] || cat "$work/full" "$work/full.err"
mount -o remount,ro "$disk"
game "$save" "$work/ro" <<<$'wait 2\nset gold 5\nstats\npopup\nquit'
expect "$work/ro" '"gold":77'
refuse "$work/ro" '"gold":5'
expect "$work/ro" 'Your progress cannot be saved'
