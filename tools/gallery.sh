#!/usr/bin/env bash
# Renders every page and popup of the game in all eight languages at 540 x 1080 and 720 x 1440
# through the headless console's screenshots, and joins each language's pictures into one
# contact sheet: gallery/<Language>.png (the single screenshots stay in gallery/<Language>/).
# Usage: tools/gallery.sh [OUTPUT_FOLDER]   (default: gallery/ at the top of this tree)
# Needs a build with the window (build/vornak) and ImageMagick's montage, which it installs
# through scripts/install-deps.sh --with-gallery when missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/gallery}"
game="${VORNAK:-$root/build/vornak}"
tour="$root/tools/gallery/tour.vks"
languages=(English French German Italian Polish Portuguese Russian Spanish)
sizes=("540 1080" "720 1440")

case "${1:-}" in
  -h | --help)
    sed -n '2,7s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 0
    ;;
esac

if ! command -v montage >/dev/null 2>&1; then
  bash "$root/scripts/install-deps.sh" --with-gallery
fi
if [[ ! -x "$game" ]]; then
  echo "gallery: no game at $game; build it first (scripts/test.sh or cmake --build build)" >&2
  exit 1
fi

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for language in "${languages[@]}"; do
  shots="$out/$language"
  rm -rf "$shots"
  mkdir -p "$shots"
  for size in "${sizes[@]}"; do
    read -r width height <<<"$size"
    folder="$shots/${width}x${height}"
    mkdir -p "$folder"
    script="$work/$language-$width.vks"
    sed -e "s|{LANG}|$language|g" -e "s|{OUT}|$folder|g" -e "s|{W}|$width|g" -e "s|{H}|$height|g" "$tour" >"$script"
    rm -rf "$work/save"
    # A fixed seed and clock: the same pictures on every run.
    if ! "$game" --headless --save-dir "$work/save" --seed 7 --clock "2026-05-01 09:00:00" --script "$script" \
      >"$work/out" 2>"$work/log"; then
      echo "gallery: the tour failed in $language at ${width}x${height}:" >&2
      grep '^error' "$work/out" >&2 || cat "$work/log" >&2
      exit 1
    fi
  done
  # One row per page or popup: the small phone beside the large one, each scaled to one height.
  tiles=()
  for small in "$shots/540x1080"/*.png; do
    name="$(basename "$small")"
    tiles+=("$small" "$shots/720x1440/$name")
  done
  montage "${tiles[@]}" -tile 8x -geometry 360x720+6+6 -background '#050307' \
    -title "$language: every page at 540x1080 and 720x1440, side by side" -fill '#EBE1CD' -pointsize 28 \
    -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    "$out/$language.png"
  echo "gallery: $out/$language.png (${#tiles[@]} screenshots)"
done
