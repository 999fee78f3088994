#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Videos end to end: the start-up videos of the stock data set on the headless
# backend, skipping and closing them, and taldrin-data on the stock videos.
# usage: video.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
# The stock data read in place; "scores" and ERROR.TXT are written into the work folder.
e2e_work --no-scores "$@"
run() { timeout 60 "$taldrin" --backend headless --data "$work/data" --seed 1 "$@"; }
started() { awk 'NR > 1 { print $3 }' "$1"; }  # the sounds a run started, in order
starts_at() { awk -v l="$2" '$3 == l { print $1; exit }' "$1"; }  # output frame of a start

# No "scores" yet: PlayVideos is set, and the three videos of the us build play in turn
# before the start screen: 6 s, 6 s and 15 s at 60 presented frames a second.
mkdir -p "$work/startup"
check "start-up run" run --frames 1700 --capture 100,500,1300,1690 "$work/startup" \
    --trace "$work/startup.trace" --audio-capture "$work/startup.wav"
check "start-up ends at the start screen" test "$(head -1 "$work/startup.trace")" = "2 3"
check "three videos with their sound, in order" test "$(started "$work/startup.wav.txt" | sed -n 1,3p | tr '\n' ' ')" \
    = 'video\brinlogo.avi video\us\Morvane.AVI video\us\TDintro.avi '
morvane=$(starts_at "$work/startup.wav.txt" 'video\us\Morvane.AVI')
intro=$(starts_at "$work/startup.wav.txt" 'video\us\TDintro.avi')
check "the logo plays its 6 s" test $((morvane / 735)) -ge 359 -a $((morvane / 735)) -le 361
check "the publisher's logo its 6 s" test $(((intro - morvane) / 735)) -ge 359 -a $(((intro - morvane) / 735)) -le 362
for f in 100 500 1300 1690; do
    check "frame $f captured" test -s "$work/startup/frame-$(printf %06d $f).png"
done
check "each video shows its own pictures" test "$(md5sum "$work"/startup/frame-000{100,500}.png \
    "$work/startup/frame-001300.png" | cut -d' ' -f1 | sort -u | wc -l)" -eq 3
# Only the missing "scores" may be reported: there is none yet.
check "no errors" test "$(tr -d '\r' <"$work/data/ERROR.TXT" | grep -v '^Kann scores nicht oeffnen !$' |
    grep -c .)" -eq 0

# A key ends the video at once; the next one starts with the next frame.
printf '10 key SPACE down\n12 key SPACE up\n' >"$work/skip.script"
check "skip run" run --input "$work/skip.script" --frames 400 --audio-capture "$work/skip.wav"
morvane=$(starts_at "$work/skip.wav.txt" 'video\us\Morvane.AVI')
check "a key skips the logo" test "$((morvane / 735))" -eq 11

# Closing the window during a video ends the game through code 3, whether the window
# system closes it, the script quits or --frames runs out.
printf '30 quit\n' >"$work/quit.script"
check "quit during a video" run --input "$work/quit.script" --trace "$work/quit.trace"
check "quit trace" test "$(cat "$work/quit.trace")" = "2 3"
check "frames run out during a video" run --frames 200 --trace "$work/frames.trace"
check "frames trace" test "$(cat "$work/frames.trace")" = "2 3"

# The SDL backend on its real clock (SDL's dummy drivers): the logo for 30 of its frames,
# paced by the stream's clock, then the close ends the game.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$taldrin" --window --data "$work/data" \
    --frames 30 --trace "$work/sdl.trace" 2>/dev/null
check "SDL backend plays the logo and ends" test "$(cat "$work/sdl.trace")" = "2 3"

# A damaged video is skipped with a line on standard output; the game goes on.
mkdir -p "$work/bad/video"
for d in pic spr sfx dat; do
    [[ -e "$stock/$d" ]] && ln -s "$stock/$d" "$work/bad/$d"
done
echo "no video" >"$work/bad/video/brinlogo.avi"
"$taldrin" --backend headless --data "$work/bad" --frames 5 --trace "$work/bad.trace" >"$work/bad.out"
check "damaged video run" test $? -eq 0
check "damaged video message" grep -qx 'pAMStream->OpenFile(wPath, 0)  failed with HRESULT(0x8004022F)' "$work/bad.out"
check "damaged video, then the start screen" test "$(cat "$work/bad.trace")" = "2 3"

# taldrin-data on the stock videos.
"$datatool" info "$stock/video/us/TDintro.avi" >"$work/intro.info"
for field in "codec: cinepak" "width: 320" "height: 240" "frame_rate: 15.000" "duration: 15.000" \
    "sound_codec: pcm_s16le" "sound_rate: 22050" "sound_channels: 2" "sound_bits: 16"; do
    check "intro $field" grep -qx "$field" "$work/intro.info"
done
"$datatool" frames "$stock/video/tdlost.avi" "$work/lost" --every 50 >"$work/lost.out"
check "frames of a video" test $? -eq 0
check "frames counted" test "$(cat "$work/lost.out" | tr '\n' ' ')" = "frames: 150 written: 3 "
check "every 50th frame" test "$(ls "$work/lost" | tr '\n' ' ')" = \
    "frame-000000.png frame-000050.png frame-000100.png "
"$datatool" frames "$work/bad/video/brinlogo.avi" "$work/none" 2>/dev/null
check "frames of no video fails" test $? -eq 1

echo "$failures failed"
[[ $failures -eq 0 ]]
