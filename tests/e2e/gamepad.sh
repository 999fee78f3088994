#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pad: an input script's pad lines on the headless backend (the stick takes the
# pointer to the start button, A starts, the right trigger fires, the left one switches
# guns, B leaves); the same lines through SDL's virtual pad, a game controller plugged
# in after start, on the dummy drivers, recorded; the recording replayed headless to the
# same screens and the same last frame.
# usage: gamepad.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
cp "$work/data/scores" "$work/fixture.scores"
export XDG_CONFIG_HOME="$work/config"

game() {
    printf '10 stick 32767 0\n32 stick 0 32767\n37 stick 0 0\n40 pad a down\n41 pad a up\n'
    printf '120 stick 8000 0\n140 stick 0 0\n'
    if [[ $1 == fire ]]; then
        printf '150 pad rt down\n170 pad rt up\n175 pad lt down\n176 pad lt up\n'
        # Unplugged while firing: the fire stops; plugged in again, it serves as before.
        printf '180 pad rt down\n190 pad-unplug\n200 pad-plug\n210 pad rt up\n'
    fi
    printf '230 pad b down\n231 pad b up\n'
}
game fire >"$work/pad.script"
game quiet >"$work/quiet.script"
# run NAME [TALDRIN OPTIONS...]
run() {
    local name=$1; shift
    cp "$work/fixture.scores" "$work/data/scores"
    rm -rf "$work/$name"
    timeout 120 "$taldrin" --data "$work/data" --seed 3 --trace "$work/$name.trace" \
        --capture 225 "$work/$name" "$@" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
}
printf '2 4\n4 2\n2 3\n' >"$work/expected.trace"
run headless --backend headless --input "$work/pad.script" --frames 260 \
    --audio-capture "$work/headless.wav"
run quiet --backend headless --input "$work/quiet.script" --frames 260 \
    --audio-capture "$work/quiet.wav"
check "the stick and A start the game, B leaves the level" cmp -s "$work/expected.trace" "$work/headless.trace"
fired() { grep -c 'sfx' "$work/$1.wav.txt"; }
check "the triggers fire both guns ($(fired headless) sounds against $(fired quiet))" \
    test "$(fired headless)" -gt "$(fired quiet)"
check "the left trigger switched guns" \
    bash -c "grep -q 'mg1.wav' '$work/headless.wav.txt' && grep -q 'Flak2_1.wav' '$work/headless.wav.txt'"

# The options from the pad: Start opens them, the d-pad picks the effects row and turns
# it down (drawn as the keys do it), B closes.
printf '%s\n' '10 pad start down' '11 pad start up' '20 pad down down' '21 pad down up' \
    '24 pad down down' '25 pad down up' '30 pad left down' '31 pad left up' '40 pad b down' \
    '41 pad b up' >"$work/options.script"
run options --backend headless --input "$work/options.script" --frames 60
printf '%s\n' '10 key F10 down' '11 key F10 up' '20 key DOWN down' '21 key DOWN up' \
    '24 key DOWN down' '25 key DOWN up' '30 key LEFT down' '31 key LEFT up' >"$work/keys.script"
for s in options keys; do
    rm -rf "$work/$s-drawn"
    "$taldrin" --backend headless --data "$work/data" --input "$work/$s.script" --frames 36 \
        --capture 35 "$work/$s-drawn" 2>/dev/null
done
check "the pad changes the options as the keys do" \
    cmp -s "$work/options-drawn/frame-000035.png" "$work/keys-drawn/frame-000035.png"
rm -rf "$work/untouched-drawn"
"$taldrin" --backend headless --data "$work/data" --input <(head -6 "$work/keys.script") \
    --frames 36 --capture 35 "$work/untouched-drawn" 2>/dev/null
check "... which shows" bash -c "! cmp -s '$work/keys-drawn/frame-000035.png' '$work/untouched-drawn/frame-000035.png'"
check "... and B closes them without leaving the start screen" \
    test "$(cat "$work/options.trace")" = "2 3"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TALDRIN_VIRTUAL_PAD=1 \
    run sdl --window --scale 1 --input "$work/pad.script" --record "$work/recorded.script" --frames 260
check "the virtual pad plays the same game in a window" cmp -s "$work/expected.trace" "$work/sdl.trace"
for line in 'stick 32767 0' 'pad a down' 'pad rt down' 'pad lt down' 'pad b down'; do
    check "the recording has '$line'" grep -q "^[0-9]* $line\$" "$work/recorded.script"
done
unplugged=$(awk '$2 == "pad-unplug" {print $1}' "$work/recorded.script")
check "the pad's going is recorded (frame $unplugged)" test "$unplugged" -ge 190 -a "$unplugged" -le 192
check "... and nothing it held is pressed again" test "$(grep -c ' pad rt ' "$work/recorded.script")" -eq 3
run replay --backend headless --input "$work/recorded.script"
check "the recording replays to the same screens" cmp -s "$work/expected.trace" "$work/replay.trace"
check "... and the same last frame" cmp -s "$work/sdl/frame-000225.png" "$work/replay/frame-000225.png"

echo "$failures failed"
((failures == 0))
