#!/usr/bin/env bash
# Builds the game and starts it; every argument is passed on to the game.
# Usage: scripts/play.sh [args...]   e.g. scripts/play.sh --headless --save-dir /tmp/vornak
# Build messages go to standard error, so standard output is the game's alone.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build"

bash "$root/scripts/install-deps.sh" >&2

# build/ is shared with scripts/test.sh: an optimised build with debug information.
# Configure once, or again when an earlier configure failed (a cache but no build file).
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
elif [[ ! -f "$build_dir/build.ninja" && ! -f "$build_dir/Makefile" ]]; then
  cmake -S "$root" -B "$build_dir" >&2
fi
cmake --build "$build_dir" --target vornak -j "$(nproc 2>/dev/null || echo 2)" >&2

exec "$build_dir/vornak" "$@"
