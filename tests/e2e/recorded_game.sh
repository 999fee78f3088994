#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game recorded on the real clock in a window (fixtures/recorded-game.script: its
# seed, the player's events and every frame's pacing) replays headless to the same
# screens, the same last frame and the same "scores" on every machine and build.
# The expected values are in fixtures/recorded-game.expected; when the game or its
# data change on purpose, record a new game (`taldrin --window --record FILE` with the
# fixture's "scores", see below) and write the values again with --update.
# usage: recorded_game.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA [--update]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_work "$@"
update=${extra[0]:-}
command -v convert >/dev/null || { echo "FAIL: ImageMagick is not installed (scripts/bootstrap)"; exit 1; }
script="$here/fixtures/recorded-game.script"
expected="$here/fixtures/recorded-game.expected"
# The last frame presented: the one the recording's closing line names.
last=$(($(tail -1 "$script" | cut -d' ' -f1)))
timeout 300 "$taldrin" --backend headless --data "$work/data" --input "$script" \
    --trace "$work/trace" --capture "$last" "$work" || { echo "FAIL: the replay failed"; exit 1; }
frame=$(printf '%s/frame-%06d.png' "$work" "$last")
[[ -s "$frame" ]] || { echo "FAIL: no frame $last"; exit 1; }
{
    echo "trace $(paste -sd'|' "$work/trace")"
    # The pixels, not the PNG file, so that another zlib cannot change the sum.
    echo "frame $last $(convert "$frame" rgb:- | sha256sum | cut -d' ' -f1)"
    echo "scores $(sha256sum <"$work/data/scores" | cut -d' ' -f1)"
} >"$work/got"
if [[ "$update" == --update ]]; then
    cp "$work/got" "$expected"
    echo "wrote $expected"
    exit 0
fi
if ! diff -u "$expected" "$work/got"; then
    echo "FAIL: the recorded game replays differently"
    exit 1
fi
echo "recorded game ok"
