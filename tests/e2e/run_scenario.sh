#!/usr/bin/env bash
# Runs one console scenario and compares what the game prints with the scenario's expected text.
# Usage: tests/e2e/run_scenario.sh VORNAK SCRIPT
#   VORNAK  the game binary
#   SCRIPT  a console script such as tests/e2e/fresh_start.vks; its expected text is the same
#           name with ".expected" in place of the extension (tests/e2e/fresh_start.expected)
# With UPDATE_EXPECTED=1 the actual text is written to the expected file instead of compared.
#
# A line "#! run ARGS..." starts a new run of the game. ARGS are shell words: quotes and
# backslashes work as in the shell, while $, ` and the operators ; & | < > ( ) are refused and
# nothing is expanded. Lines before the first "#! run" form a first run with no extra arguments,
# unless they are only blank lines and "#" comments. Every run uses the same fresh save folder,
# so a later run is a restart of the game on what the earlier runs saved. Each run is
#   VORNAK --headless --save-dir SAVE --data-dir <repo>/data ARGS --script <the run's lines>
# with no standard input. The text compared is each run's standard output followed by a line
# "exit: N" with its exit status; standard error is not compared and goes to the terminal.
# The folders of a run are written as <save> (the save folder), <tmp> (where the runs' lines are)
# and <repo> (this source tree), so the text is the same in every clone and every run.
# A run that takes longer than SCENARIO_TIMEOUT seconds (default 120) is stopped: "exit: 124".
set -euo pipefail

usage() {
  sed -n '3,6s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
}
fail() {
  echo "run_scenario: $*" >&2
  exit 2
}

(($# == 2)) || usage
vornak="$1"
script="$2"
[[ "$vornak" == */* ]] || vornak="./$vornak"  # a bare name means the file here, not one on PATH
[[ -f "$vornak" && -x "$vornak" ]] || fail "'$vornak' is not an executable file"
[[ -f "$script" && -r "$script" ]] || fail "cannot read the scenario '$script'"

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
data_dir="$repo/data"
script_name="$(basename "$script")"
scenario="${script_name%.*}"
expected="$(dirname "$script")/$scenario.expected"
time_limit="${SCENARIO_TIMEOUT:-120}"

work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-scenario.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
save_dir="$work/save"
mkdir "$save_dir"

# Splits $1 into the array `words` as the shell would split plain words (see the header).
words=()
split_words() {
  local text="$1" word="" have_word=0 quote="" ch next i
  words=()
  for ((i = 0; i < ${#text}; i++)); do
    ch="${text:i:1}"
    if [[ "$quote" == "'" ]]; then
      if [[ "$ch" == "'" ]]; then quote=""; else word+="$ch"; fi
    elif [[ "$quote" == '"' ]]; then
      case "$ch" in
        '"') quote="" ;;
        '$' | '`') return 1 ;;
        \\)
          next="${text:i+1:1}"
          if [[ -n "$next" && "$next" == [\"\\\$\`] ]]; then
            word+="$next"
            i=$((i + 1))
          else
            word+="$ch"
          fi
          ;;
        *) word+="$ch" ;;
      esac
    else
      case "$ch" in
        ' ' | $'\t' | $'\r')
          if ((have_word)); then words+=("$word"); fi
          word=""
          have_word=0
          ;;
        "'" | '"')
          quote="$ch"
          have_word=1
          ;;
        \\)
          ((i + 1 < ${#text})) || return 1
          word+="${text:i+1:1}"
          i=$((i + 1))
          have_word=1
          ;;
        '$' | '`' | ';' | '&' | '|' | '<' | '>' | '(' | ')') return 1 ;;
        *)
          word+="$ch"
          have_word=1
          ;;
      esac
    fi
  done
  [[ -z "$quote" ]] || return 1
  if ((have_word)); then words+=("$word"); fi
}

# First pass: cut the scenario into runs, so that a broken directive stops it before anything runs.
# Run N's lines go to $work/$scenario-runN.vks and its arguments, NUL-separated, to runN.args.
runs=0
lead_has_commands=0
line_number=0
: >"$work/$scenario-run0.vks"
: >"$work/run0.args"
while IFS= read -r line || [[ -n "$line" ]]; do
  line_number=$((line_number + 1))
  if [[ "$line" == '#!'* ]]; then
    if [[ ! "$line" =~ ^'#!'[[:space:]]*run([[:space:]](.*))?$ ]]; then
      fail "$script:$line_number: unknown directive (only '#! run ARGS...' is known)"
    fi
    split_words "${BASH_REMATCH[2]}" ||
      fail "$script:$line_number: the arguments must be plain words, quoted as in the shell"
    runs=$((runs + 1))
    : >"$work/$scenario-run$runs.vks"
    if ((${#words[@]} > 0)); then printf '%s\0' "${words[@]}"; fi >"$work/run$runs.args"
    continue
  fi
  if ((runs == 0)) && [[ ! "$line" =~ ^[[:space:]]*(#.*)?$ ]]; then
    lead_has_commands=1
  fi
  printf '%s\n' "$line" >>"$work/$scenario-run$runs.vks"
done <"$script"

first=1
if ((lead_has_commands || runs == 0)); then first=0; fi

# Second pass: run them one after the other on the same save folder.
actual="$work/actual"
: >"$actual"
limiter=()
if command -v timeout >/dev/null 2>&1; then limiter=(timeout -k 5 "$time_limit"); fi
for ((n = first; n <= runs; n++)); do
  mapfile -d '' -t args <"$work/run$n.args"
  status=0
  "${limiter[@]}" "$vornak" --headless --save-dir "$save_dir" --data-dir "$data_dir" "${args[@]}" \
    --script "$work/$scenario-run$n.vks" </dev/null >"$work/out" || status=$?
  cat "$work/out" >>"$actual"
  # Keep "exit: N" on a line of its own when the output does not end with a newline.
  if [[ -s "$work/out" && -n "$(tail -c 1 "$work/out")" ]]; then echo >>"$actual"; fi
  echo "exit: $status" >>"$actual"
done

# Literal replacement (awk's index), so nothing in a path is read as a pattern.
SAVE="$save_dir" WORK="$work" REPO="$repo" awk '
  function swap(text, from, to,   out, at) {
    out = ""
    while ((at = index(text, from)) > 0) {
      out = out substr(text, 1, at - 1) to
      text = substr(text, at + length(from))
    }
    return out text
  }
  { print swap(swap(swap($0, ENVIRON["SAVE"], "<save>"), ENVIRON["WORK"], "<tmp>"), ENVIRON["REPO"], "<repo>") }
' "$actual" >"$actual.portable"
mv "$actual.portable" "$actual"

if [[ "${UPDATE_EXPECTED:-0}" == 1 ]]; then
  cp "$actual" "$expected"
  echo "run_scenario: wrote $expected"
  exit 0
fi
if [[ ! -f "$expected" ]]; then
  echo "run_scenario: $expected is missing (UPDATE_EXPECTED=1 writes it). The output was:" >&2
  cat "$actual"
  exit 1
fi
if ! diff -u --label "$expected" --label "actual output of $script_name" "$expected" "$actual"; then
  echo "run_scenario: $script_name: the output differs from $expected" >&2
  exit 1
fi
echo "run_scenario: $script_name: output as expected"
