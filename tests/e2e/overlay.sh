#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pause key and the options overlay through the headless backend's input scripts:
# a level paused for 100 frames (or with the overlay open as long) goes on afterwards
# frame for frame and sample for sample as the same game without the pause, 100 frames
# later; the overlay's changes hold for the run, but a replayed script leaves the
# player's settings file and the videos' choice in the high-score table as they were.
# usage: overlay.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
cp "$work/data/scores" "$work/fixture.scores"
export XDG_CONFIG_HOME="$work/config"

# run NAME FRAMES CAPTURES: the game on NAME.script from the fixture's table.
run() {
    rm -rf "$work/$1"
    cp "$work/fixture.scores" "$work/data/scores"
    "$taldrin" --backend headless --data "$work/data" --seed 5 --input "$work/$1.script" \
        --frames "$2" --capture "$3" "$work/$1" --trace "$work/$1.trace" \
        --audio-capture "$work/$1.wav" 2>"$work/$1.err"
    echo $? >"$work/$1.status"
}
frame() { printf '%s/%s/frame-%06d.png' "$work" "$1" "$2"; }
same() { cmp -s "$(frame "$1" "$2")" "$(frame "$3" "$4")"; }
# The start button, then a shot at frame 420 (FRAME+100 with the pause in between).
level() {
    printf '2 move 700 370\n2 ldown\n3 lup\n'
    cat
    printf '%d move 300 300\n%d ldown\n%d lup\n' $((400 + $1)) $((420 + $1)) $((425 + $1))
}
level 0 </dev/null >"$work/plain.script"
run plain 700 299,430,500,600
level 100 >"$work/paused.script" <<<$'300 key P down\n301 key P up\n400 key PAUSE down\n401 key PAUSE up'
run paused 800 300,350,399,530,600,700
check "the pause shows a sign over the frame" bash -c "! cmp -s '$(frame plain 299)' '$(frame paused 300)'"
check "the paused frame stands still" same paused 300 paused 399
check "paused frames are the ones before, dimmed" same paused 300 paused 350
for f in 430 500 600; do
    check "after the pause the level goes on as without it (frame $f)" same plain $f paused $((f + 100))
done
check "the sound stood still with it" cmp -s "$work/plain.wav" "$work/paused.wav"
check "the same screens ran" cmp -s "$work/plain.trace" "$work/paused.trace"

# A display lost during the pause ends it; the level restores its pictures.
level 0 >"$work/lost.script" <<<$'300 key P down\n301 key P up\n320 lose-surfaces'
run lost 400 310,390
bright() { convert "$(frame "$1" "$2")" -format '%[fx:mean > 0.15]' info:; }
check "a display lost in a pause ends it, the level shows its pictures again" \
    test "$(bright lost 390)" = 1
check "... after the pause was shown" bash -c "! cmp -s '$(frame lost 310)' '$(frame lost 390)'"

# The overlay over the level: master volume down by a click on the left of its value,
# mute on by keys, Escape closes it without leaving the level.
level 100 >"$work/options.script" <<'EOF2'
300 key F10 down
301 key F10 up
310 move 440 160
311 ldown
312 lup
320 key DOWN down
321 key DOWN up
322 key DOWN down
323 key DOWN up
324 key DOWN down
325 key DOWN up
330 key RETURN down
331 key RETURN up
400 key ESCAPE down
401 key ESCAPE up
EOF2
run options 800 305,330,350,600,700
check "the overlay ends well" test "$(cat "$work/options.status")" = 0
check "Escape in the overlay does not leave the level" cmp -s "$work/plain.trace" "$work/options.trace"
for f in 500 600; do
    check "after the overlay the level goes on as without it (frame $f)" same plain $f options $((f + 100))
done
check "a replay writes no settings file" test ! -e "$work/config/taldrin/settings"
check "each change is drawn at once" bash -c "! cmp -s '$(frame options 305)' '$(frame options 350)'"

# Restore defaults (Up twice from the first row, Enter) in a replay: the file and the
# table's videos (off in the fixture) stay as they were.
mkdir -p "$work/config/taldrin"
printf 'master_volume = 30\nlanguage = german\n' >"$work/config/taldrin/settings"
cp "$work/config/taldrin/settings" "$work/settings.before"
cat >"$work/defaults.script" <<'EOF2'
10 key F10 down
11 key F10 up
20 key UP down
21 key UP up
22 key UP down
23 key UP up
30 key RETURN down
31 key RETURN up
40 key F10 down
41 key F10 up
EOF2
run defaults 60 50
check "restore defaults in a replay leaves the settings file" \
    cmp -s "$work/settings.before" "$work/config/taldrin/settings"
"$datatool" unpack "$work/data/scores" "$work/table" >/dev/null
check "... and the videos off in the high-score table" \
    test "$(tail -c 4 "$work/table" | od -An -tu4 | tr -d ' ')" = 0

# The volume changed in the overlay while the start screen's music plays: five steps
# left on the master volume (50 %, a gain of 0.25) against the overlay left alone.
rm -rf "$work/config"
volume() {
    printf '100 key F10 down\n101 key F10 up\n'
    for i in $(seq 1 "$1"); do printf '%d key LEFT down\n%d key LEFT up\n' $((198 + 2 * i)) $((199 + 2 * i)); done
}
volume 0 >"$work/loud.script"
volume 5 >"$work/half.script"
run loud 300 299
rm -rf "$work/config"
run half 300 299
rms() { sox "$work/$1.wav" -n trim "$2" 0.8 stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
ratio() { awk -v a="$(rms half "$1")" -v b="$(rms loud "$1")" 'BEGIN {print (b > 0.01) ? a / b : -1}'; }
within() { awk -v r="$1" -v lo="$2" -v hi="$3" 'BEGIN {exit !(r >= lo && r <= hi)}'; }
check "the music plays in the overlay at full volume before the change" within "$(ratio 2.3)" 0.999 1.001
check "after the change at a quarter of it (ratio $(ratio 4.0))" within "$(ratio 4.0)" 0.24 0.26
check "... and not kept by the replay" test ! -e "$work/config/taldrin/settings"

echo "$failures failed"
((failures == 0))
