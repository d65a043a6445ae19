#!/usr/bin/env bash
# Starts the real kv2 in tmux in a fresh directory holding the DRILL scenario and a KV.CFG,
# types the scenario name and waits until the visibility question appears.
# Usage: startup.sh <path-to-kv2> <source-dir>
set -u

name=startup
source "$(dirname "$0")/lib/tmux.bash"
fixture=$build/tools/kvfixture
[ -x "$fixture" ] || fail "no kvfixture at $fixture"

cd "$work" || fail "cannot enter $work"
"$fixture" || fail "kvfixture could not write the scenario"
printf ' 2 \r\n' >KV.CFG

start_kv2

wait_for "Enter Scenario:" 20 || fail "the scenario question did not appear"
keys "drill" Enter
wait_for "Enter Visibility:" 20 || fail "the visibility question did not appear after the scenario name"
pane | grep -qF "Enter Scenario: DRILL" || fail "the title does not show the upper-cased name"
exit 0
