#!/usr/bin/env bash
# Passing idle frames changes nothing: ten game hours of auto-fight with a fixed seed print the same
# stats, inventory, events and everything else whether idle frames are passed or every frame runs.
# (Every scenario under tests/e2e is also run with every frame, against its usual expected text.)
# Usage: tests/app/frame_skip_equivalence.sh VORNAK
set -euo pipefail
vornak="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-skip.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
cat >"$work/script.vks" <<'SCRIPT'
wait 3.5
tap TOSPopup/Panel/Accept
tap StartMenuGUI/Menu/Monsters
wait 1
tap MonstersGUI/Content/Monsters/List/Viewport/Grid/0
wait 1
tap FightGUI/Content/Fight/Auto
wait 36000
stats
inventory
back
wait 2.5
page
clock
wait 600
clock
stats
events
SCRIPT
for every in 0 1; do
  VORNAK_EVERY_FRAME=$every "$vornak" --headless --save-dir "$work/save$every" --seed 1234 \
    --clock "2026-05-01 09:00:00" --script "$work/script.vks" </dev/null >"$work/out$every" 2>/dev/null
done
if ! cmp -s "$work/out0" "$work/out1"; then
  diff -u --label "idle frames passed" --label "every frame run" "$work/out0" "$work/out1" | head -40
  echo "frame_skip_equivalence: passing idle frames changed the output" >&2
  exit 1
fi
# A run that did nothing would compare equal too.
grep -q '"fights":[1-9][0-9]\{4\}' "$work/out0" || { echo "frame_skip_equivalence: the auto-fight did not run" >&2; exit 1; }
echo "frame_skip_equivalence: $(wc -l <"$work/out0") lines, the same both ways"
