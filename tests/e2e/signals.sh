#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM, SIGINT and SIGHUP close the game's window as the player's close does: the
# screen's close path runs (the start and high-score screens write "scores"), the exit
# status is 0. A signal the game was started with ignored stays ignored. Every step
# waits for the game to get where it should (a captured frame, a trace line).
# usage: signals.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
cp "$work/data/scores" "$work/fixture.scores"
"$datatool" unpack "$work/fixture.scores" "$work/fixture.table" >/dev/null
export SDL_AUDIODRIVER=dummy

# A script whose last event lies far ahead, so that only the signal ends the run.
script() { { cat; echo "999999999 move 400 300"; } >"$work/$1.script"; }
script start <<<'0 move 700 370'
script level <<<$'2 move 700 370\n2 ldown\n3 lup'
script scores <<<$'2 move 705 399\n2 ldown\n3 lup'

traced() { [[ "$(cat "$work/$1.trace" 2>/dev/null)" == "$2" ]]; }
captured() { [[ -e "$work/$1/frame-000030.png" ]]; }
recorded() { grep -q "^30 clock " "$work/$1.record" 2>/dev/null; }

# start NAME [ENV-ARGS...]: the game headless on script NAME in the background, its pid
# in `pid`; bash starts background jobs with SIGINT ignored, so that one is reset.
start() {
    local name=$1; shift
    rm -rf "$work/data/ERROR.TXT" "$work/$name" "$work/$name.trace"
    cp "$work/fixture.scores" "$work/data/scores"
    env --default-signal=INT "$@" "$taldrin" --backend headless --data "$work/data" \
        --input "$work/$name.script" --trace "$work/$name.trace" --capture 30 "$work/$name" \
        2>"$work/$name.err" &
    pid=$!
}
# The table in "scores" is the fixture's (each write scrambles it anew).
same_table() {
    "$datatool" unpack "$work/data/scores" "$work/table" >/dev/null &&
        cmp -s "$work/fixture.table" "$work/table"
}
# No message in ERROR.TXT but the level's report of its video memory.
no_messages() { test -f "$work/data/ERROR.TXT" && ! grep -qv "^Max VidMem Use" "$work/data/ERROR.TXT"; }
# ended NAME STATUS TRACE: the game ended with STATUS and TRACE, "scores" the table it
# was (written again by the close path where it was taken away), no message.
ended() {
    local name=$1 status=$2 trace=$3 got
    wait "$pid"
    got=$?
    check "$name: exit status $status" test "$got" -eq "$status"
    check "$name: trace" traced "$name" "$trace"
    check "$name: scores intact" same_table
    check "$name: no messages" no_messages
}

# SIGTERM on the start screen.
start start
wait_for 120 captured start || echo "FAIL: start: no frame 30"
rm -f "$work/data/scores"
kill -TERM "$pid"
ended start 0 "2 3"

# SIGINT in the level: it leaves as on a close, to end the program.
start level
wait_for 120 traced level "2 4" || echo "FAIL: level: never entered"
kill -INT "$pid"
ended level 0 $'2 4\n4 3'

# SIGHUP on the high-score screen, which saves the table when it leaves.
start scores
wait_for 120 traced scores "2 6" || echo "FAIL: scores: never reached the high-score screen"
rm -f "$work/data/scores"
kill -HUP "$pid"
ended scores 0 $'2 6\n6 3'

# Started with SIGTERM and SIGHUP ignored (nohup, a service manager): they stay ignored,
# SIGINT is still caught.
start start --ignore-signal=TERM --ignore-signal=HUP
wait_for 120 captured start || echo "FAIL: ignored: no frame 30"
check "ignored: SIGTERM stays ignored" signal_ignored "$pid" 15
check "ignored: SIGHUP stays ignored" signal_ignored "$pid" 1
check "ignored: SIGINT caught" signal_caught "$pid" 2
kill -TERM "$pid"
kill -HUP "$pid"
rm -f "$work/data/scores"
kill -INT "$pid"
ended start 0 "2 3"

# The SDL backend (its dummy driver): the same close, and a recording that ends in it.
rm -f "$work/data/ERROR.TXT"
cp "$work/fixture.scores" "$work/data/scores"
SDL_VIDEODRIVER=dummy "$taldrin" --window --data "$work/data" --trace "$work/sdl.trace" \
    --record "$work/sdl.record" 2>"$work/sdl.err" &
pid=$!
wait_for 120 recorded sdl || echo "FAIL: sdl: not recording"
check "sdl: SIGTERM caught" signal_caught "$pid" 15
rm -f "$work/data/scores"
kill -TERM "$pid"
ended sdl 0 "2 3"
check "sdl: the recording ends with the close" grep -q ' quit$' <(tail -1 "$work/sdl.record")

((failures == 0)) && echo "signals ok"
exit $((failures > 0))
