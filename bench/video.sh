#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Playing the stock videos against the ffmpeg command line on the same files: the CPU
# time (user + system) of a headless run of the game that plays one video and stops
# (decode, convert and stretch to 800 x 600 in 16-bit 5-6-5, present every 1/60 s, mix
# the sound track), beside `ffmpeg -threads 1 ... -vf scale=800:600 -pix_fmt rgb565le
# -f null -`. Runs alternate; each side's fastest of REPETITIONS counts. A side that
# gives no time (a run that failed to play) fails the script.
# usage: bench/video.sh BUILD [REPETITIONS [VIDEO...]]
set -euo pipefail
build=$(realpath "$1")
repetitions=${2:-5}
videos=("${@:3}")
((${#videos[@]})) || videos=(brinlogo.avi us/TDintro.avi tdcut03.avi tdlost.avi)
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed (scripts/bootstrap)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpu() {  # cpu COMMAND...: prints the command's user + system seconds
    # The game ends with status 1 after the video (the data folder holds nothing else),
    # and GNU time then writes a line of its own before the times: the last line counts.
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1 || true
    awk 'END { printf "%.2f", $1 + $2 }' "$work/time"
}

echo "| Video | Length | Ours (CPU s) | ffmpeg (CPU s) | Ours / ffmpeg | Target |"
echo "|---|---|---|---|---|---|"
for name in "${videos[@]}"; do
    file="$build/data/video/$name"
    seconds=$("$build/taldrin-data" info "$file" | awk '/^duration:/ { print $2 }')
    frames=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 60 + 2 }')
    # The game plays its first start-up video and closes once it is over.
    rm -rf "$work/data" && mkdir -p "$work/data/video"
    ln -s "$file" "$work/data/video/brinlogo.avi"
    ours=999 theirs=999
    for ((i = 0; i < repetitions; i++)); do
        t=$(cpu "$build/taldrin" --backend headless --data "$work/data" --frames "$frames")
        ours=$(awk -v a="$ours" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
        t=$(cpu ffmpeg -nostdin -loglevel error -threads 1 -i "$file" -vf scale=800:600 \
            -pix_fmt rgb565le -f null -)
        theirs=$(awk -v a="$theirs" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
    done
    if ! awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a > 0 && b > 0 && a < 999 && b < 999) }'; then
        echo "video.sh: no time measured for $name (ours $ours, ffmpeg $theirs)" >&2
        exit 1
    fi
    ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
    echo "| $name | $seconds s | $ours | $theirs | $ratio | <= 1.5 |"
done
