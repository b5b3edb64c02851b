#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it. The layers, lowest first (folders of one
# layer are peers and may include each other):
#   engine / state / services / progression / game / ui / combat items activities / online / app /
#   platform / main() (src/app/main.cpp, which starts the window or the console)
# Usage: scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail

cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

allowed='^src/app/main\.cpp:'

grep -rHE '^#include "[a-z]+/' src | { grep -vE "$allowed" || true; } | awk -F: '
  BEGIN {
    n = split("engine state services progression game ui combat items activities online app platform", name, " ")
    split("0 1 2 3 4 5 6 6 6 7 8 9", rank, " ")
    for (i = 1; i <= n; i++) layer[name[i]] = rank[i]
  }
  {
    split($1, from, "/")
    match($2, /"[a-z]+\//)
    to = substr($2, RSTART + 1, RLENGTH - 2)
    if (!(from[2] in layer) || !(to in layer)) { print "a folder the layers do not list: " $0; bad = 1 }
    else if (layer[to] > layer[from[2]]) { print "includes a higher layer: " $0; bad = 1 }
  }
  END { exit bad }'
