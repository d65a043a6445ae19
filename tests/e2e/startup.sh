#!/usr/bin/env bash
# Starts the real kv2 in tmux in a fresh directory holding the DRILL scenario and a KV.CFG,
# types the scenario name and waits until the visibility question appears.
# Usage: startup.sh <path-to-kv2> <source-dir>
set -u

kv2=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$(dirname "$kv2")/.." && pwd)
fixture=$build/tools/kvfixture
socket=kvtest-$$
session=kv2-startup
work=$(mktemp -d "${TMPDIR:-/tmp}/kv2-startup.XXXXXX")

cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

pane() { tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null; }

fail() {
    echo "startup.sh: $1" >&2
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
[ -x "$fixture" ] || fail "no kvfixture at $fixture"
command -v tmux >/dev/null || fail "tmux is not installed"

cd "$work" || fail "cannot enter $work"
"$fixture" || fail "kvfixture could not write the scenario"
printf ' 2 \r\n' >KV.CFG

# The pane stays open after kv2 ends, so that a failure shows what kv2 printed last.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s "$session" -c "$work" \
    "$(printf '%q' "$kv2"); echo \"[kv2 ended with status \$?]\"; sleep 120" ||
    fail "tmux could not start a session"

wait_for "Enter Scenario:" 20 || fail "the scenario question did not appear"
tmux -L "$socket" send-keys -t "$session" "drill" Enter
wait_for "Enter Visibility:" 20 || fail "the visibility question did not appear after the scenario name"
pane | grep -qF "Enter Scenario: DRILL" || fail "the title does not show the upper-cased name"
exit 0
