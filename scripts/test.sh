#!/usr/bin/env bash
# Builds Vornak with all its tests and runs them; exits with the test run's status.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  build in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build"
configure_args=()

for arg in "$@"; do
  case "$arg" in
    --sanitize)
      build_dir="$root/build-sanitize"
      configure_args+=(-DVORNAK_SANITIZE=ON)
      ;;
    -h | --help)
      sed -n '2,4s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    *)
      echo "test.sh: unknown option '$arg' (try --help)" >&2
      exit 2
      ;;
  esac
done

bash "$root/scripts/install-deps.sh"

jobs="$(nproc 2>/dev/null || echo 2)"
# Configure once; after that the build itself re-runs CMake whenever a CMake file or glob changes.
# A folder whose earlier configure failed has a cache but no build file: configure it again.
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${configure_args[@]}"
elif [[ ! -f "$build_dir/build.ninja" && ! -f "$build_dir/Makefile" ]]; then
  cmake -S "$root" -B "$build_dir" "${configure_args[@]}"
fi
cmake --build "$build_dir" -j "$jobs"

# Undefined-behaviour reports come with a stack trace (they already stop the program).
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

cd "$build_dir"
# A run that finds no test at all is a failure, not a pass.
exec ctest --output-on-failure --no-tests=error -j "$jobs"
