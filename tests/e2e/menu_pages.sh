#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Browsing every page of how to play and of the history section and back to the start
# screen, headless, with the cursor over every button of every page: the trace of the
# screens, the sounds started, and a frame of each page with each button lit.
# usage: menu_pages.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
mkdir -p "$work/frames"

# The script is written as it is walked: `frame` is the next free frame.
script="$work/pages.script" frame=5 captures=() names=()
echo "seed 3" >"$script"
look() {  # look NAME X Y: the cursor over (X, Y), a frame captured under NAME
    echo "$frame move $2 $3" >>"$script"
    captures+=($((frame + 2))) names+=("$1")
    frame=$((frame + 4))
}
click() {  # click X Y [FRAMES]: then wait FRAMES (10; 45 when the screen leaves)
    echo "$frame move $1 $2" >>"$script"
    echo "$((frame + 1)) ldown" >>"$script"
    echo "$((frame + 2)) lup" >>"$script"
    frame=$((frame + 2 + ${3:-10}))
}
escape() {
    echo "$frame key ESCAPE down" >>"$script"
    echo "$((frame + 6)) key ESCAPE up" >>"$script"
    frame=$((frame + ${1:-10}))
}
turning_page() {  # turning_page NAME LEFT BOTTOM: the three buttons, and the corners
    look "$1-previous" 335 555  # of the row, its first and last pixel, LEFT and BOTTOM
    look "$1-next" 519 555
    look "$1-back" 702 555
    look "$1-previous-corner" "$2" 544
    look "$1-back-corner" 781 "$3"
}

click 705 430 45  # how to play
for p in 1 2 3 4; do
    turning_page "howtoplay$p" 256 565
    [[ $p -lt 4 ]] && click 519 555
done
for p in 3 2 1; do click 335 555; done
click 702 555 45  # back to the start screen

click 705 494 45  # the history section
look "menu-about" 108 201
look "menu-history" 108 276
look "menu-radio" 149 351
look "menu-speech" 116 427
look "menu-back" 702 555
look "menu-nothing" 300 500
click 108 201  # about page 1
for p in $(seq 1 10); do
    turning_page "about$p" 257 566
    [[ $p -lt 10 ]] && click 519 555
done
click 702 555  # the menu
click 108 276  # history page 1
for p in 1 2 3 4 5; do
    turning_page "history$p" 257 566
    [[ $p -lt 5 ]] && click 519 555
done
escape  # the menu
click 149 351  # the radio page
look "radio-first" 100 221
look "radio-second" 100 296
look "radio-third" 100 371
look "radio-back" 702 555
click 100 221 30  # the first broadcast, a while
click 702 555  # the menu, the music again
click 116 427 30  # the speech
look "speech-back" 702 555
click 702 555  # the menu
click 702 555 45  # the start screen
escape 40  # the end
echo "$frame quit" >>"$script"

list=$(IFS=,; echo "${captures[*]}")
"$taldrin" --backend headless --data "$work/data" --input "$script" --trace "$work/trace" \
    --capture "$list" "$work/frames" --audio-capture "$work/heard.wav"
check "browsing exits 0" test $? -eq 0
check "trace: how to play, history, the end" \
    test "$(cat "$work/trace")" = $'2 5\n5 2\n2 7\n7 2\n2 1'
check "nothing logged" test ! -s "$work/data/ERROR.TXT"

started() { grep -c " sfx\\\\$1 " "$work/heard.wav.txt"; }
# How to play: three pages forward and three back; history: nine about pages forward
# and back to the menu, four history pages forward (Escape turns in silence).
check "page sounds" test "$(started paper.wav)" -eq $((6 + 10 + 4))
check "how to play's music once" test "$(started Gewonnen.wav)" -eq 1
check "the section's music, again after the broadcast" test "$(started about.wav)" -eq 3
check "the broadcast and the speech" \
    test "$(started cbs.wav)" -eq 1 -a "$(started orlavent.wav)" -eq 1

# Every captured frame is there, named for what it shows.
missing=0
for i in "${!captures[@]}"; do
    f=$(printf "%s/frame-%06d.png" "$work/frames" "${captures[$i]}")
    if [[ -s $f ]]; then mv "$f" "$work/frames/${names[$i]}.png"; else missing=$((missing + 1)); fi
done
check "a frame of every page and button" test $missing -eq 0

# The radio page's picture missing: turning to it ends the program with the loader's
# message.
stock_tree "$stock" "$work/nodata"
rm "$work/nodata/pic/us/radio.pcx"
scores_fixture "$datatool" "$work/nodata"
printf '5 move 705 494\n6 ldown\n7 lup\n60 move 149 351\n61 ldown\n62 lup\n120 quit\n' \
    >"$work/noradio.script"
"$taldrin" --backend headless --data "$work/nodata" --input "$work/noradio.script" \
    --trace "$work/noradio.trace" 2>/dev/null
check "no radio picture: the history section ends the program" \
    test "$(cat "$work/noradio.trace")" = $'2 7\n7 0'
check "no radio picture: the loader's message" \
    grep -qF 'Kann pic\us\radio.pcx nicht oeffnen' "$work/nodata/ERROR.TXT"

echo "$failures failed"
[[ $failures -eq 0 ]]
