#!/usr/bin/env bash
# Plays two minutes of a two-player game of the DUEL scenario in the real kv2 under tmux: orders
# a course and a speed for the first ship, ends both ships' turns with "0", and reads the next
# minute's clock and the course and speed changes on the status panel.
# Usage: two_minutes.sh <path-to-kv2> <source-dir>
set -u

kv2=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$(dirname "$kv2")/.." && pwd)
duel=$build/tools/kvduel
socket=kvtest-$$
session=kv2-two-minutes
work=$(mktemp -d "${TMPDIR:-/tmp}/kv2-two-minutes.XXXXXX")

cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

pane() { tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null; }
keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }

fail() {
    echo "two_minutes.sh: $1" >&2
    echo "---- pane ----" >&2
    pane >&2
    echo "--------------" >&2
    exit 1
}

# Polls the pane until it shows the text, for at most the given seconds.
wait_for() {
    local text=$1 limit=$2 waited=0
    while [ "$waited" -lt $((limit * 5)) ]; do
        if pane | grep -qF -- "$text"; then return 0; fi
        sleep 0.2
        waited=$((waited + 1))
    done
    return 1
}

[ -x "$kv2" ] || fail "no kv2 at $kv2"
[ -x "$duel" ] || fail "no kvduel at $duel"
command -v tmux >/dev/null || fail "tmux is not installed"

cd "$work" || fail "cannot enter $work"
"$duel" || fail "kvduel could not write the scenario"
printf ' 2 \r\n' >KV.CFG

# The pane stays open after kv2 ends, so that a failure shows what kv2 printed last.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s "$session" -c "$work" \
    "$(printf '%q' "$kv2"); echo \"[kv2 ended with status \$?]\"; sleep 120" ||
    fail "tmux could not start a session"

wait_for "Enter Scenario:" 20 || fail "the scenario question did not appear"
keys "duel" Enter
wait_for "Enter Visibility:" 20 || fail "the visibility question did not appear"
keys "5" Enter
wait_for "another player (2)?" 20 || fail "the players question did not appear"
keys "2" Enter
wait_for "Enter name of side 1" 20 || fail "the first side's name was not asked"
keys "Blue" Enter
wait_for "Enter name of side 2" 20 || fail "the second side's name was not asked"
keys "Red" Enter

# Minute 1, Resolute (side Blue): the options panel shows once, then the prompt.
wait_for "Resolute          Time   1" 20 || fail "Resolute's panel for minute 1 did not appear"
wait_for "Enter Command" 10 || fail "no command prompt for Resolute"
pane | grep -qF "Press 'O' to Change" || fail "the options panel did not show at the first prompt"
pane | grep -qF "Blue              Vis  5.0" || fail "the panel does not name Resolute's side"

keys "H"
wait_for "Enter ordered course:" 10 || fail "H did not ask for a course"
keys "45" Enter
wait_for "C   0 ( 45)" 10 || fail "the ordered course does not show on the panel"
keys "E"
wait_for "Enter ordered speed:" 10 || fail "E did not ask for a speed"
keys "10" Enter
wait_for "S 18.0 (10.0)" 10 || fail "the ordered speed does not show on the panel"
keys "0"

# Minute 1, Vengeur (side Red).
wait_for "Vengeur           Time   1" 20 || fail "Vengeur's panel for minute 1 did not appear"
wait_for "Red               Vis  5.0" 10 || fail "the panel does not name Vengeur's side"
wait_for "Enter Command" 10 || fail "no command prompt for Vengeur"
keys "0"

# Minute 2, Resolute again: it has turned onto 45 (a turn of 46 degrees at 18 knots) and lost
# 4 knots toward its ordered 10.
wait_for "Resolute          Time   2" 20 || fail "the clock did not reach minute 2"
wait_for "Enter Command" 10 || fail "no command prompt in minute 2"
pane | grep -qF "C  45         S 14.0 (10.0)" || fail "the course and speed changes do not show in minute 2"
pane | grep -qF "Press 'O' to Change" && fail "the options panel showed a second time"
exit 0
