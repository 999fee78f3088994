#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The recorded fights of bench/README.md: a level left alone until the base burns and a
# busy won level under the autopilot, captured headless; for each, the samples at full
# scale, the integrated loudness (ffmpeg's EBU R128 meter) and what the limiter did.
# usage: bench/fights.sh TALDRIN_AUTOPLAY WORKDIR [FRAMES]
#   FRAMES: end each run after that many presented frames (bench/smoke's short runs)
set -euo pipefail
autoplay=$(realpath "$1") work=$2
limit=()
[[ -n ${3:-} ]] && limit=(--frames "$3")
mkdir -p "$work"
fight() {  # name, autoplay arguments...
    local name=$1
    shift
    mkdir -p "$work/$name-user"
    "$autoplay" --user "$work/$name-user" --report "$work/$name.report" \
        --audio-capture "$work/$name.wav" "${limit[@]}" "$@" >/dev/null
    local clamped lufs seconds
    clamped=$(python3 - "$work/$name.wav" <<'PY'
import array, sys, wave
w = wave.open(sys.argv[1])
a = array.array("h", w.readframes(w.getnframes()))
print(sum(1 for s in a if s >= 32767 or s <= -32768))
PY
)
    seconds=$(python3 -c "import wave,sys; w=wave.open(sys.argv[1]); print('%.1f' % (w.getnframes()/w.getframerate()))" "$work/$name.wav")
    lufs=$(ffmpeg -nostats -hide_banner -i "$work/$name.wav" -af ebur128 -f null - 2>&1 |
        awk '/Integrated loudness:/ { getline; print $2 }')
    local limiter="-"
    [[ -f $work/$name.wav.limiter.txt ]] &&
        limiter=$(awk '{ printf "%s %s ", $1, $2 }' "$work/$name.wav.limiter.txt")
    [[ -n $lufs && -f $work/$name.wav.limiter.txt ]] || { echo "fights: $name measured nothing" >&2; exit 1; }
    echo "$name: ${seconds} s, code $(awk '/^code/ { print $2 }' "$work/$name.report"), clamped $clamped, integrated $lufs LUFS, $limiter"
}
fight alone --level 1 --seed 5 --no-input
fight won --level 1 --seed 12
fight won4 --level 3 --seed 14
