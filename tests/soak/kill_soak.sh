#!/usr/bin/env bash
# The save soak: the headless game buys, sells, equips, unequips and fights in a loop on one save
# folder and is killed with SIGKILL at random moments. After every kill a restart must show the
# last state the game printed, or that state after the one action in flight: no item or gold lost
# or duplicated, no fight half-written, no file set aside, no temporary file left after start-up.
# Usage: tests/soak/kill_soak.sh VORNAK
#   KILLS=N  how many kills (default 150; KILLS=1000 is the long form)
#   SEED=N   seed of the kill moments and of the game (default: the time)
# Exits 0 when every restart passed, 1 otherwise; prints one summary line.
set -euo pipefail
trap 'echo "kill_soak: stopped by a failing command at line $LINENO" >&2' ERR

(($# == 1)) || {
  sed -n '7,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
}
vornak="$1"
[[ "$vornak" == */* ]] || vornak="./$vornak"
[[ -x "$vornak" ]] || {
  echo "kill_soak: '$vornak' is not an executable file" >&2
  exit 2
}
data_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/data"
kills_wanted="${KILLS:-150}"
seed="${SEED:-$(date +%s)}"
RANDOM=$((seed % 32768))

work="$(mktemp -d "${TMPDIR:-/tmp}/vornak-soak.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
save="$work/save"
mkdir "$save"

# The commands of one run: the actions, each followed by "stats" and "inventory", the game's
# acknowledgement of the state after it. The action types, in order, are in $work/actions.
ack=$'stats\ninventory'
{
  for ((loop = 0; loop < 8; loop++)); do
    printf '%s\n' "tap StartMenuGUI/Menu/Shop" "wait 1"
    printf '%s\n' "tap ShopGUI/Content/Shop/Offer/Scroll/Grid/0" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "tap ShopGUI/Content/Shop/Offer/Scroll/Grid/1" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "back" "wait 1" "tap StartMenuGUI/Menu/Equipment" "wait 1"
    printf '%s\n' "tap EQGUI/Content/Equipment/Backpack/Scroll/Grid/0" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "tap EQGUI/Content/Equipment/Worn/Slots/Sword" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "back" "wait 1" "tap StartMenuGUI/Menu/Shop" "wait 1"
    printf '%s\n' "tap ShopGUI/Content/Shop/Backpack/Scroll/Grid/0" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "tap ShopGUI/Content/Shop/Backpack/Scroll/Grid/0" "tap DialogPopup/Panel/Button" "$ack"
    printf '%s\n' "back" "wait 1" "set hp 8100" "set energy 400" "tap StartMenuGUI/Menu/Monsters" "wait 1"
    printf '%s\n' "tap MonstersGUI/Content/Monsters/List/Viewport/Grid/0" "$ack"
    printf '%s\n' "back" "wait 1" "back" "wait 1"
  done
} >"$work/actions.vks"
actions_per_loop=(buy buy equip unequip sell sell fight)
printf '%s\n' "wait 1.5" "$ack" "quit" >"$work/check.vks"

start_clock=$(date -d "2026-05-01 09:00:00" +%s)
runs=0
clock=""
next_start() {  # a later time for each start (the same day: no daily reward comes in between)
  clock="$(date -d "@$((start_clock + runs * 20))" '+%Y-%m-%d %H:%M:%S')"
  runs=$((runs + 1))
}
game() {  # game SCRIPT OUT: one start of the game on the save folder (exec: killing it kills the game)
  exec "$vornak" --headless --save-dir "$save" --data-dir "$data_dir" --seed "$((seed + runs))" \
    --clock "$clock" --script "$1" </dev/null >"$2" 2>>"$work/stderr"
}

field() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$2"; }
items() { grep -o '{"id":[^}]*}' <<<"$1" | sort || true; }
core() { echo "$(field gold "$1") $(field exp "$1") $(field level "$1") $(field fights "$1")"; }

# check ACTION STATS INVENTORY STATS' INVENTORY': is the second state the first one, or the first
# one after ACTION? Prints what is wrong, if anything.
check() {
  local action="$1" stats="$2" inv="$3" stats2="$4" inv2="$5"
  [[ "$(core "$stats")" == "$(core "$stats2")" && "$inv" == "$inv2" ]] && return 0
  local added removed gold gold2 rest rest2
  added="$(comm -13 <(items "$inv") <(items "$inv2"))"
  removed="$(comm -23 <(items "$inv") <(items "$inv2"))"
  gold=$(field gold "$stats")
  gold2=$(field gold "$stats2")
  rest="$(field exp "$stats") $(field level "$stats") $(field fights "$stats")"
  rest2="$(field exp "$stats2") $(field level "$stats2") $(field fights "$stats2")"
  one() { [[ -n "$1" && "$(wc -l <<<"$1")" == 1 ]]; }
  case "$action" in
    buy)
      if one "$added" && [[ -z "$removed" && "$rest" == "$rest2" ]] &&
        ((gold2 == gold - $(field price "$added"))); then return 0; fi
      echo "item/gold: not the state before nor after a buy" ;;
    sell)
      if one "$removed" && [[ -z "$added" && "$rest" == "$rest2" ]] &&
        ((gold2 == gold + $(field price "$removed") / 4)); then return 0; fi
      echo "item/gold: not the state before nor after a sale" ;;
    equip | unequip)
      if [[ -z "$added$removed" && "$(core "$stats")" == "$(core "$stats2")" ]]; then return 0; fi
      echo "item/gold: an item lost or duplicated while it changed lists" ;;
    fight)
      if [[ -n "$added$removed" ]]; then
        echo "item/gold: a fight changed the items"
      elif [[ $(field fights "$stats2") == $(($(field fights "$stats") + 1)) && $gold2 != "$gold" &&
        "$(field exp "$stats") $(field level "$stats")" != "$(field exp "$stats2") $(field level "$stats2")" ]]; then
        return 0
      else
        echo "fight: half-written"
      fi ;;
    *) echo "item/gold: changed with no action in flight" ;;
  esac
}

# The first start: a player who can afford the loop.
printf '%s\n' "set tos 1" "set level 20" "set gold 50000" "wait 1" "$ack" "quit" >"$work/first.vks"
next_start
(game "$work/first.vks" "$work/out")
known_stats="$(grep '^{"level"' "$work/out" | tail -n 1)"
known_inv="$(grep '^{"backpack"' "$work/out" | tail -n 1)"
in_flight=none

# How long a whole run takes here: the kills fall anywhere within it, start-up included.
ms() { local t="${EPOCHREALTIME/[.,]/}"; echo $((t / 1000)); }
cp -r "$save" "$work/calibrate"
calibration_start=$(ms)
"$vornak" --headless --save-dir "$work/calibrate" --data-dir "$data_dir" --seed "$seed" --clock "$clock" \
  --script "$work/actions.vks" </dev/null >/dev/null 2>&1 || true
run_ms=$(($(ms) - calibration_start + 1))
rm -rf "$work/calibrate"

kills=0 lost=0 half=0 aside=0 left=0 failures=0
declare -A failure_kinds
start_seconds=$SECONDS
while ((kills < kills_wanted)); do
  # A restart: the state must be the acknowledged one or that one after the action in flight.
  next_start
  status=0
  (game "$work/check.vks" "$work/out") || status=$?
  # A restart that prints nothing is a finding, not a reason to stop counting.
  stats="$({ grep '^{"level"' "$work/out" || true; } | tail -n 1)"
  inv="$({ grep '^{"backpack"' "$work/out" || true; } | tail -n 1)"
  problem=""
  if [[ -z "$stats" || -z "$inv" ]]; then
    problem="item/gold: the restart printed no state (exit status $status)"
    tail -n 5 "$work/out" "$work/stderr" >&2 || true
  fi
  [[ -n "$problem" ]] || problem="$(check "$in_flight" "$known_stats" "$known_inv" "$stats" "$inv")"
  n_aside=$(find "$save" -maxdepth 1 -name '*unreadable*' | wc -l)
  n_left=$(find "$save" -maxdepth 1 -name '*.tmp-*' | wc -l)
  aside=$((aside + n_aside))
  left=$((left + n_left))
  ((n_aside == 0)) || problem="${problem:+$problem; }$n_aside file(s) set aside"
  ((n_left == 0)) || problem="${problem:+$problem; }$n_left temporary file(s) left after a start"
  if [[ -n "$problem" ]]; then
    failures=$((failures + 1))
    [[ "$problem" == item/gold* ]] && lost=$((lost + 1))
    [[ "$problem" == fight* ]] && half=$((half + 1))
    failure_kinds["$problem"]=1
    {
      echo "kill_soak: after kill $kills (action in flight: $in_flight): $problem"
      echo "  before: $known_stats $known_inv"
      echo "  now:    $stats $inv"
    } >&2
    find "$save" -maxdepth 1 \( -name '*unreadable*' -o -name '*.tmp-*' \) -delete
  fi
  if [[ -n "$stats" && -n "$inv" ]]; then
    known_stats="$stats"
    known_inv="$inv"
  fi

  # A run of the loop, killed after a random time up to about its whole length.
  delay_ms=$(((RANDOM * 32768 + RANDOM) % run_ms))
  next_start
  (game "$work/actions.vks" "$work/out") &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  killed=0
  kill -KILL "$pid" 2>/dev/null && killed=1
  wait "$pid" 2>/dev/null || true
  # The acknowledged states of this run: each action's "stats" line, then its "inventory" line;
  # a pair is whole only once its inventory line is out.
  mapfile -t lines < <(grep -E '^\{"(level|backpack)"' "$work/out" || true)
  count=${#lines[@]}
  if ((count > 0)) && [[ "${lines[count - 1]}" != '{"backpack"'* ]]; then count=$((count - 1)); fi
  if ((count >= 2)); then
    known_stats="${lines[count - 2]}"
    known_inv="${lines[count - 1]}"
  fi
  if ((killed)); then
    kills=$((kills + 1))
    in_flight="${actions_per_loop[(count / 2) % ${#actions_per_loop[@]}]}"
  else
    in_flight=none
  fi
done
tidied=$({ grep -o 'removed [0-9]* temporary' "$save/debug.log" || true; } | awk '{n += $2} END {print n + 0}')
replayed=$(grep -c 'put in place' "$save/debug.log" || true)
echo "kill_soak: $kills kills (a run takes $run_ms ms), $runs starts in $((SECONDS - start_seconds)) s (seed $seed): $lost lost or" \
  "duplicated items or gold, $half half-written fights, $aside files set aside, $left temporary files left" \
  "after a start ($tidied removed at start-up, $replayed replays of pending files)"
if ((failures > 0)); then
  printf 'kill_soak: failure: %s\n' "${!failure_kinds[@]}" >&2
  exit 1
fi
