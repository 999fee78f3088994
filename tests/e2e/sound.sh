#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sound end to end: taldrin-data info on WAV files written by sox, the headless mix
# written to a WAV file, and the SDL audio device with SDL's disk and dummy drivers.
# usage: sound.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
info() { "$datatool" info "$1" >"$1.info" 2>"$1.err"; }
has() { grep -qx "$2" "$1.info"; }

if command -v sox >/dev/null; then
    cd "$work"
    sox -q -n -r 11025 -b 8 -c 1 m8.wav synth 0.5 sine 440
    sox -q -n -r 44100 -b 16 -c 2 s16.wav synth 0.25 sine 440
    sox -q -n -r 22050 -c 1 -e ima-adpcm ima.wav synth 0.2 sine 300
    check "8-bit mono" info m8.wav
    check "8-bit mono fields" has m8.wav "bits_per_sample: 8"
    check "8-bit mono data" has m8.wav "data_bytes: 5512"
    check "16-bit stereo" info s16.wav
    check "16-bit stereo fields" has s16.wav "block_align: 4"
    check "16-bit stereo riff size" has s16.wav "riff_size: $(($(stat -c %s s16.wav) - 8))"
    check "IMA ADPCM" info ima.wav
    check "IMA ADPCM tag" has ima.wav "format_tag: 17"
    check "IMA ADPCM extra bytes" has ima.wav "extra_bytes: 2"

    # A LIST chunk between "fmt " and "data", as tagging programs write it.
    riff=$(($(stat -c %s s16.wav) - 8 + 24))
    { printf RIFF; le32 $riff; head -c 36 s16.wav | tail -c 28
      printf 'LIST'; le32 16; printf 'INFOISFT'; le32 4; printf 'sox\0'
      tail -c +37 s16.wav; } >list.wav
    check "LIST chunk" info list.wav
    check "LIST chunk data" has list.wav "data_bytes: 44100"

    # A data chunk that claims more than the file holds.
    head -c 2000 s16.wav >cut.wav
    info cut.wav
    check "cut file fails" test $? -eq 1
    check "cut file message" grep -q "claims more than the file holds" cut.wav.err
    cd - >/dev/null
else
    echo "FAIL: sox is not installed (scripts/bootstrap installs it)"
    failures=$((failures + 1))
fi

# The headless mix of a run, written as a WAV file the tool reads back.
"$taldrin" --backend headless --data "$work/data" --frames 60 --audio-capture "$work/heard.wav"
check "headless run with capture" test $? -eq 0
check "capture readable" info "$work/heard.wav"
# 60 frames and the two cleared screens of the shutdown, 1/60 s of sound each.
check "capture holds every presented frame" has "$work/heard.wav" "data_bytes: $((62 * 735 * 4))"
check "sound log written" test -s "$work/heard.wav.txt"
check "limiter report written" grep -q "^worst_db " "$work/heard.wav.limiter.txt"
# Asked for another rate, the headless mix and its capture run at it: 800 frames a retrace.
"$taldrin" --backend headless --data "$work/data" --frames 60 --audio-rate 48000 \
    --audio-capture "$work/heard48.wav"
check "headless run at 48000 Hz" info "$work/heard48.wav"
check "capture at 48000 Hz" has "$work/heard48.wav" "samples_per_sec: 48000"
check "capture at 48000 Hz holds every presented frame" \
    has "$work/heard48.wav" "data_bytes: $((62 * 800 * 4))"
"$taldrin" --backend headless --data "$work/data" --frames 1 --audio-rate 100 2>/dev/null
check "a rate no device has is refused" test $? -eq 2

# The SDL device: the disk driver writes what was played; no driver at all runs silently.
export SDL_VIDEODRIVER=dummy
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw" \
    "$taldrin" --window --frames 30 --data "$work/data" --audio-buffer 512 2>"$work/disk.err"
check "sdl with the disk driver" test $? -eq 0
check "disk driver got sound" test -s "$work/disk.raw"
# The device's own rate, which SDL's disk driver takes from SDL_AUDIO_FREQUENCY: the
# start screen's music at the same pitch at 44100 and 48000 Hz (a mix left at 44100
# Hz on a 48000 Hz device would play it 9 % sharp, two bins of this spectrum).
peak() {
    sox -t raw -r "$1" -e signed -b 16 -c 2 "$2" -n trim 0.2 0.6 remix 1 rate 44100 stat -freq \
        2>&1 | awk 'NF == 2 && $1 ~ /^[0-9.]+$/ && $2 > best { best = $2; at = $1 } END { print int(at) }'
}
for rate in 44100 48000; do
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk$rate.raw" SDL_AUDIO_FREQUENCY=$rate \
        "$taldrin" --window --frames 75 --data "$work/data" --audio-buffer 512 2>"$work/disk.err"
    check "sdl at $rate Hz" test $? -eq 0
done
if command -v sox >/dev/null; then
    at44=$(peak 44100 "$work/disk44100.raw") at48=$(peak 48000 "$work/disk48000.raw")
    check "the music's pitch at both rates ($at44 and $at48 Hz)" \
        test "$at44" -gt 100 -a "$((at44 - at48))" -le 11 -a "$((at48 - at44))" -le 11
fi
SDL_AUDIODRIVER=nosuchdriver "$taldrin" --window --frames 10 --data "$work/data" 2>/dev/null
check "no sound device still runs" test $? -eq 0
check "no sound device warned" grep -q "Warning : No Soundcard detected" "$work/data/ERROR.TXT"

echo "$failures failed"
[[ $failures -eq 0 ]]
