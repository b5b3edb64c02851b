#!/usr/bin/env bash
# Takes the store screenshots named in vornak.metainfo.xml with the game's own console, offscreen.
# Usage: packaging/linux/take-screenshots.sh [VORNAK]   (default: build/vornak of this tree)
# Writes packaging/linux/screenshots/{start,monsters,quests}.png; run it again after a page's look
# changes and commit the pictures.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vornak="${1:-$root/build/vornak}"
out="$here/screenshots"
work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-screenshots.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

mkdir -p "$out"
cat >"$work/shots.vks" <<SCRIPT
wait 3.5
tap TOSPopup/Panel/Accept
wait 1
screenshot $out/start.png
tap StartMenuGUI/Menu/Monsters
wait 1
screenshot $out/monsters.png
back
wait 1
tap StartMenuGUI/Menu/Quests
wait 1
screenshot $out/quests.png
quit
SCRIPT
"$vornak" --headless --save-dir "$work/save" --data-dir "$root/data" --seed 7 \
  --clock "2026-05-01 09:00:00" --script "$work/shots.vks" >/dev/null
echo "take-screenshots: wrote $out/start.png, monsters.png and quests.png"
