#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end runs of the level on the stock data, headless with fixed seeds: the tests'
# autopilot plays a whole level of each background, a level left alone is won or lost
# as the damage to the base says, and a seed with an input script replays exactly.
# usage: level.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA TALDRIN_AUTOPLAY
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
autoplay=${extra[0]:?level.sh needs TALDRIN_AUTOPLAY}
field() { sed -n "s/^$2 //p" "$1"; }

# What the level returned against what the autopilot saw in the object pool: 50 for
# every attacker shot down, and the base's losses from escapes and friendlies shot.
consistent() {  # consistent REPORT
    local r=$1 id score health down friendly damage loss
    id=$(field "$r" id) score=$(field "$r" score) health=$(field "$r" health)
    down=$(field "$r" attackers_down) friendly=$(field "$r" friendlies_down)
    damage=$(field "$r" escape_damage)
    loss=$((damage + 10 * friendly))
    [[ $score -eq $((50 * down)) ]] || { echo "  score $score, $down down"; return 1; }
    if [[ $loss -ge 100 ]]; then
        [[ $id -eq 9 ]] || { echo "  id $id with a loss of $loss"; return 1; }
    else
        [[ $id -eq 8 && $health -eq $((100 - loss)) ]] ||
            { echo "  id $id health $health with a loss of $loss"; return 1; }
    fi
}

# A program like any other: --help and --version print and exit 0, and a run without
# --user writes nothing into the data folder (it wrote "scores" and ERROR.TXT there).
help=$("$autoplay" --help)
check "autoplay --help exits 0" test $? -eq 0
check "autoplay --help gives the usage" test "${help:0:23}" = "usage: taldrin-autoplay"
check "autoplay --version" test "$("$autoplay" --version | cut -d' ' -f1)" = "taldrin-autoplay"
# The data folder of every autopilot run below, which none of them writes in.
view="$work/untouched"
stock_data "$stock" "$view"
check "autoplay without --user runs" "$autoplay" --data "$view" --seed 3 --frames 30
check "nothing written into the data folder" test ! -e "$view/ERROR.TXT" -a ! -e "$view/scores"

for level in 0 2 4; do
    r="$work/played-$level.txt"
    "$autoplay" --data "$view" --user "$work" --seed $((level + 11)) --level $level --report "$r"
    check "level $level played to its end" test -s "$r"
    check "level $level: code, score and health as the pool saw them" consistent "$r"
    check "level $level: the autopilot shot" test "$(field "$r" attackers_down)" -gt 20
    check "level $level won" test "$(field "$r" id)" -eq 8
done

# Left alone, the attackers that get away decide: two in level 0 and one in level 4 each.
for level in 0 4; do
    r="$work/alone-$level.txt"
    "$autoplay" --data "$view" --user "$work" --seed 5 --level $level --no-input --report "$r"
    check "level $level alone: the result the escapes give" consistent "$r"
    check "level $level alone: nothing shot" test "$(field "$r" score)" -eq 0
done

# The whole game from the start screen under the autopilot: it clicks through the screens
# between levels and wins all six, the score carried from level to level, to the win
# screen and on to the high-score screen's name entry, where the frames run out.
"$autoplay" --data "$view" --user "$work" --seed 4 --frames 52000 --trace "$work/road.trace"
mapfile -t road <"$work/road.trace"
check "start screen to level 0" test "${road[0]:-}" = "2 4"
carried=0 levels_ok=1
for level in 0 1 2 3 4 5; do
    entered=${road[$((2 * level))]:-0} won=${road[$((2 * level + 1))]:-0}
    code=${won#* }
    # Entered with the score so far, won with the level's index and more score.
    [[ "${entered#* }" -eq $(((carried << 3 | level) << 4 | 4)) ]] || levels_ok=0
    [[ $((code & 15)) -eq 8 && $(((code >> 4) & 7)) -eq $level && $((code >> 14)) -gt $carried ]] ||
        levels_ok=0
    carried=$((code >> 14))
done
check "six levels won, the score carried from each to the next" test $levels_ok -eq 1
final=${road[12]:-0}; final=${final#* }
check "the last map leads to the win screen with the won flag and the score" \
    test "$final" -eq $((((carried << 4) | (5 << 1) | 1) << 4 | 9))

# A seed and a script replay the same level: trace, scores and captured frames.
cat >"$work/play.script" <<'SCRIPT'
seed 42
2 move 700 370
2 ldown
3 lup
40 move 300 200
41 ldown
200 lup
220 rdown
221 rup
230 move 650 120
231 ldown
400 lup
500 key ESCAPE down
503 key ESCAPE up
600 key ESCAPE down
603 key ESCAPE up
800 quit
SCRIPT
for run in a b; do
    mkdir -p "$work/$run/data" "$work/$run/shots"
    for d in pic spr sfx dat; do ln -s "$stock/$d" "$work/$run/data/$d"; done
    "$taldrin" --backend headless --data "$work/$run/data" --input "$work/play.script" \
        --trace "$work/$run/trace" --capture 100,250,300,450 "$work/$run/shots"
    "$autoplay" --data "$view" --user "$work/$run" --seed 99 --level 5 \
        --report "$work/$run/autoplay.txt" --capture 600,3000,6000 "$work/$run/shots"
done
# Escape leaves the level for the start screen, which the same key then ends.
check "the scripted road: start screen, level, Escape, start screen, end" \
    test "$(cat "$work/a/trace")" = $'2 4\n4 2\n2 1'
check "replayed trace" cmp -s "$work/a/trace" "$work/b/trace"
check "replayed autopilot level" cmp -s "$work/a/autoplay.txt" "$work/b/autoplay.txt"
for f in 100 250 300 450 600 3000 6000; do
    name=$(printf 'frame-%06d.png' $f)
    check "frame $f captured" test -s "$work/a/shots/$name"
    check "frame $f the same" cmp -s "$work/a/shots/$name" "$work/b/shots/$name"
done

echo "$failures failed"
[[ $failures -eq 0 ]]
