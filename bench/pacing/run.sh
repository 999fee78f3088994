#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's frame loop on SDL's dummy drivers beside the least SDL program that
# presents the same picture, in the same run: 600 frames of the start screen (wall
# and CPU time), and start-up to the return of the first present (wall time).
# usage: bench/pacing/run.sh BUILD_DIR [REPEATS [FRAMES]]
set -euo pipefail
build=$1 repeats=${2:-5} frames=${3:-600}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
trap 'rm -rf "$data" "$data.time" "$data.first" "$data.err"' EXIT
# The stock data without its videos: the start screen from the first frame.
for d in pic spr sfx dat; do ln -s "$(realpath "$build/data/$d")" "$data/$d"; done
# A run that fails says what it printed, so that a failure in CI can be read.
failed() {
    echo "pacing: $* failed; it said:" >&2
    tail -n 20 "$data.err" >&2
    exit 1
}
measure() {  # prints "wall cpu" in seconds, the best of $repeats
    local best_wall="" best_cpu=""
    for _ in $(seq "$repeats"); do
        local start=$EPOCHREALTIME
        /usr/bin/time -o "$data.time" -f "%U %S" "$@" >/dev/null 2>"$data.err" || failed "$@"
        local wall
        wall=$(echo "$EPOCHREALTIME - $start" | bc)
        read -r user sys <"$data.time"
        local cpu
        cpu=$(echo "$user + $sys" | bc)
        if [[ -z "$best_wall" ]] || (($(echo "$wall < $best_wall" | bc))); then best_wall=$wall; fi
        if [[ -z "$best_cpu" ]] || (($(echo "$cpu < $best_cpu" | bc))); then best_cpu=$cpu; fi
    done
    echo "$best_wall $best_cpu"
}
# From the process's start to the return of its first present, which both programs
# report (TALDRIN_REPORT_FIRST_FRAME); shutdown is not counted. The two take turns,
# four times REPEATS each: a run of 15 ms is easily slowed by the shared machine.
first_frame() {  # prints the seconds from start to the first present
    rm -f "$data.first"
    local start=$EPOCHREALTIME
    TALDRIN_REPORT_FIRST_FRAME="$data.first" "$@" >/dev/null 2>"$data.err" || failed "$@"
    [[ -s $data.first ]] || failed "$@"
    echo "$(cat "$data.first") - $start" | bc
}
best_first() {  # best_first CURRENT NEW
    if [[ -z "$1" ]] || (($(echo "$2 < $1" | bc))); then echo "$2"; else echo "$1"; fi
}
read -r gw gc <<<"$(measure "$build/taldrin" --window --scale 1 --frames "$frames" --data "$data")"
read -r mw mc <<<"$(measure "$build/bench/taldrin-present-min" "$frames")"
g1="" m1=""
for _ in $(seq $((repeats * 4))); do
    g1=$(best_first "$g1" "$(first_frame "$build/taldrin" --window --scale 1 --frames 1 --data "$data")")
    m1=$(best_first "$m1" "$(first_frame "$build/bench/taldrin-present-min" 1)")
done
# A run that failed gives no time: every figure must be a number, and the wall times
# above zero (a short run's CPU time may read 0.00).
for t in "$gw" "$gc" "$mw" "$mc" "$g1" "$m1"; do
    [[ $t =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "pacing: a run gave no time" >&2; exit 1; }
done
for t in "$gw" "$mw" "$g1" "$m1"; do
    (($(echo "$t > 0" | bc))) || { echo "pacing: a run gave no time" >&2; exit 1; }
done
ratio() { if (($(echo "$2 > 0" | bc))); then printf '%.2f' "$(echo "$1 / $2" | bc -l)"; else echo n/a; fi; }
printf '%d frames: game %.3f s wall %.2f s CPU; minimal program %.3f s wall %.2f s CPU; CPU ratio %s\n' \
    "$frames" "$gw" "$gc" "$mw" "$mc" "$(ratio "$gc" "$mc")"
printf 'first frame: game %.4f s wall; minimal program %.4f s wall; ratio %s\n' \
    "$g1" "$m1" "$(ratio "$g1" "$m1")"
