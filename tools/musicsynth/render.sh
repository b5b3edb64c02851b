#!/usr/bin/env bash
# Re-renders the background music into data/music/ from the scores in tools/musicsynth/.
#   tools/musicsynth/render.sh [BUILD_DIR]     (default: build/)
# Needs oggenc (Debian package vorbis-tools). Rendering is deterministic: the same sources give
# the same clips.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
command -v oggenc >/dev/null || { echo "oggenc is missing: apt-get install vorbis-tools" >&2; exit 1; }

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target musicsynth

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/musicsynth" "$work"
for wav in "$work"/*.wav; do
  name=$(basename "$wav" .wav)
  # A fixed stream serial keeps the encoded files identical from one render to the next.
  oggenc --quiet --quality 4 --serial 1 --output "$root/data/music/$name.ogg" "$wav"
done
ls -l "$root"/data/music/*.ogg
