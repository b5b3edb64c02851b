#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default 60) from a
# seed corpus made from data/. Exits non-zero when a target finds a crash, a leak or a broken promise;
# the input that did it is kept in build-fuzz/fuzz/findings/<Target>/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
case "$seconds" in
  -h | --help)
    sed -n '2,5s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 0
    ;;
  '' | *[!0-9]*)
    echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2
    exit 2
    ;;
esac

bash "$root/scripts/install-deps.sh"
clang="${VORNAK_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}"
if [[ -z "$clang" ]]; then
  echo "fuzz.sh: needs clang++ (Debian: apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

build_dir="$root/build-fuzz"
if [[ ! -f "$build_dir/build.ninja" ]]; then
  CXX="$clang" cmake -S "$root" -B "$build_dir" -G Ninja -DVORNAK_FUZZ=ON -DVORNAK_BUILD_TESTS=OFF \
    -DVORNAK_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_targets

fuzz="$build_dir/fuzz"
seeds="$fuzz/seeds"
rm -rf "$seeds"
"$fuzz/FuzzSeeds" "$root/data" "$root/tests/e2e" "$seeds"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for target in CodecDecodeFuzz InventoryTextFuzz CloudRecordFuzz LayoutLoaderFuzz CatalogueFuzz RichTextFuzz \
  DateParserFuzz ConsoleLineFuzz SaveFileFuzz; do
  # The corpus grows in a folder of its own; the seeds stay as they were made.
  corpus="$fuzz/corpus/$target"
  findings="$fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "fuzz.sh: $target for ${seconds}s"
  if ! "$fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$target" >"$fuzz/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$fuzz/$target.log" >&2
  else
    grep -E '^stat::number_of_executed_units' "$fuzz/$target.log" || true
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz.sh: findings in ${failed[*]} (inputs under $fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: every target ran ${seconds}s clean"
