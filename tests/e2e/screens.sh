#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole games through the screens on the headless backend, checked by the trace of
# GlobalMenu codes and the "scores" file read back.
# usage: screens.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA [TALDRIN_AUTOPLAY]
# With TALDRIN_AUTOPLAY (the game with the tests' autopilot playing the levels) whole
# games are played through the real levels too.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
autoplay=${extra[0]:-}

# Whole games through the real levels, the autopilot at the guns. Outside the levels it
# clicks the start button's place every fourth frame: that starts the game and moves the
# maps and the win and lost screens on; on the table it is no button, so the table stays
# until the window closes. Ids of the trace: the code's remainder by 16.
screen_id() { echo $(($1 % 16)); }
screen_arg() { echo $(($1 >> 4)); }
if [[ -n "$autoplay" ]]; then
    # Won: "A" pressed again and again types the name, whenever the table comes up.
    mkdir -p "$work/auto-won"
    scores_fixture "$datatool" "$work/auto-won"
    {
        echo "seed 5"
        for f in $(seq 100 40 47000); do echo "$f key A down"; echo "$((f + 2)) key A up"; done
    } >"$work/auto-won.script"
    check "won game through the levels runs" "$autoplay" --user "$work/auto-won" \
        --input "$work/auto-won.script" --frames 47000 --trace "$work/auto-won.trace"
    mapfile -t lines <"$work/auto-won.trace"
    check "fifteen screens, start to table" test "${#lines[@]}" -eq 15
    ok=1
    for k in 1 3 5 7 9 11; do  # a level, and its map
        read -r entered returned <<<"${lines[$k]}"
        [[ $(screen_id "$entered") -eq 4 && $(screen_id "$returned") -eq 8 ]] || ok=0
        [[ $(((returned >> 4) & 7)) -eq $(((k - 1) / 2)) ]] || ok=0
    done
    check "six levels won, each followed by its map" test $ok -eq 1
    read -r entered returned <<<"${lines[12]}"
    won=$(screen_arg "$returned")
    check "the sixth map leads to the win" test "$(screen_id "$returned")" -eq 9 -a $((won & 15)) -eq 11
    check "the win screen hands the game on" test "${lines[13]}" = "$returned $(((won << 4) | 0x16))"
    check "the table is left by closing the window" test "${lines[14]}" = "$(((won << 4) | 0x16)) 3"
    check "won game's scores read back" "$datatool" unpack "$work/auto-won/scores" \
        "$work/auto-won.table"
    score=$((won >> 4))
    check "the score is first in the table" test "$(od -A n -t d4 -N 4 "$work/auto-won.table" | tr -d ' ')" = "$score"
    check "with the name typed" test "$(head -c 16 "$work/auto-won.table" | tail -c 8 | tr -d '\0')" = "aaaaaaa"

    # Lost: the autopilot holds its fire until the base falls.
    mkdir -p "$work/auto-lost"
    scores_fixture "$datatool" "$work/auto-lost"
    printf 'seed 5\n' >"$work/auto-lost.script"
    check "lost game runs" "$autoplay" --no-fire --user "$work/auto-lost" \
        --input "$work/auto-lost.script" --frames 30000 --trace "$work/auto-lost.trace"
    mapfile -t lines <"$work/auto-lost.trace"
    n=${#lines[@]}
    read -r entered lostCode <<<"${lines[$((n - 3))]}"
    check "a level ends the game lost" test "$(screen_id "$entered")" -eq 4 -a "$(screen_id "$lostCode")" -eq 9 \
        -a $(($(screen_arg "$lostCode") & 1)) -eq 0
    lost=$(screen_arg "$lostCode")
    check "the lost screen hands the game on with bit 0 set" \
        test "${lines[$((n - 2))]}" = "$lostCode $(((lost << 4) | 0x16))"
    check "lost game ends on the table" test "${lines[$((n - 1))]}" = "$(((lost << 4) | 0x16)) 3"
    if (((lost >> 4) == 0)); then  # no points, not ranked: the table as it was
        "$datatool" unpack "$work/auto-lost/scores" "$work/auto-lost.table"
        default_table 0 >"$work/auto-lost.expected"
        check "lost game without points leaves the table" cmp -s "$work/auto-lost.table" \
            "$work/auto-lost.expected"
    fi
else
    echo "skipped: whole games through the real levels (no autoplay binary)"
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
