#!/usr/bin/env bash
# Whole games through the screens on the headless backend, checked by the trace of
# GlobalMenu codes and the "scores" file read back.
# usage: screens.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
taldrin=$1 datatool=$2 work=$3 stock=$4
source "$(dirname "$0")/lib.sh"
rm -rf "$work" && mkdir -p "$work"
failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# A won game: start, six levels with their maps, the win screen, the table, and
# Escape on the start screen. A click every 40 frames: each screen leaves within 32
# frames of its click, so each click lands on the next screen.
stock_data "$stock" "$work/won"
scores_fixture "$datatool" "$work/won"
{
    echo "seed 3"
    echo "1 move 700 370"
    for k in $(seq 0 13); do echo "$((5 + 40 * k)) ldown"; echo "$((6 + 40 * k)) lup"; done
    echo "564 move 700 555"  # the high-score screen's back button
    echo "565 ldown"; echo "566 lup"
    echo "640 key ESCAPE down"; echo "641 key ESCAPE up"
} >"$work/won.script"
check "won game runs" "$taldrin" --backend headless --data "$work/won" --input "$work/won.script" \
    --trace "$work/won.trace" --frames 2000 --capture 30,600 "$work/won"
# A level that is not the stand-in plays for minutes; its whole game needs a player
# that aims (the level's autopilot) and is checked by the level's own tests.
if [[ "$(sed -n 2p "$work/won.trace")" == "4 12808" ]]; then
    expected="2 4"
    for level in 0 1 2 3 4 5; do
        map=$(((100 << 3 | level) << 4 | 8))
        expected+=$'\n'"$((level << 4 | 4)) $map"
        if ((level < 5)); then
            expected+=$'\n'"$map $(((level + 1) << 4 | 4))"
        else
            expected+=$'\n'"$map $((11 << 4 | 9))"
        fi
    done
    expected+=$'\n'"$((11 << 4 | 9)) $((11 << 4 | 6))"$'\n'"$((11 << 4 | 6)) 2"$'\n'"2 1"
    check "won game trace" test "$(cat "$work/won.trace")" = "$expected"
    check "scores read back" "$datatool" unpack "$work/won/scores" "$work/won.table"
    default_table 0 >"$work/expected.table"
    # A score of 0 is not ranked: the table is written back as it was read.
    check "scores unchanged" cmp -s "$work/won.table" "$work/expected.table"
else
    echo "skipped: won game trace (the level is not the stand-in)"
fi

# No data at all: the run ends at the start screen with the loaders' messages.
mkdir -p "$work/empty"
"$taldrin" --backend headless --data "$work/empty" --trace "$work/empty.trace"
check "empty data trace" test "$(cat "$work/empty.trace")" = "2 0"
printf 'Kann scores nicht oeffnen !\n\r\nKann pic\\us\\start.pcx nicht oeffnen\n\r\n' \
    >"$work/empty.expected"
check "empty data ERROR.TXT" cmp -s "$work/empty/ERROR.TXT" "$work/empty.expected"
check "no scores written" test ! -e "$work/empty/scores"

echo "$failures failed"
[[ $failures -eq 0 ]]
