#!/usr/bin/env bash
# The SDL backend starts, opens a window, presents and ends cleanly: with SDL's dummy
# video driver, and in a real X window under Xvfb when xvfb-run is installed.
# usage: sdl_smoke.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
taldrin=$1 datatool=$2 work=$3 stock=$4
source "$(dirname "$0")/lib.sh"
rm -rf "$work" && mkdir -p "$work"
stock_data "$stock" "$work/data"
scores_fixture "$datatool" "$work/data"
export SDL_AUDIODRIVER=dummy
# Under the sanitizers: what the system's D-Bus library keeps for the process's life
# is not ours to free.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

SDL_VIDEODRIVER=dummy "$taldrin" --window --frames 30 --data "$work/data" --trace "$work/dummy.trace" || exit 1
[[ "$(cat "$work/dummy.trace")" == "2 3" ]] || { echo "dummy: wrong trace"; exit 1; }

# Without a display the game cannot start: a clear message and a failure status.
SDL_VIDEODRIVER=none-such "$taldrin" --window --data "$work/data" 2>"$work/nodisplay.err"
[[ $? -eq 1 ]] || { echo "no display: wrong status"; exit 1; }
[[ "$(cat "$work/data/ERROR.TXT")" == $'Can\'t create Window\r' ]] || { echo "no display: ERROR.TXT"; exit 1; }
grep -q "could not start" "$work/nodisplay.err" || { echo "no display: no message"; exit 1; }

if command -v xvfb-run >/dev/null; then
    # While the game runs, the X server must show a window titled Taldrin.
    # Leaks are checked by the dummy run above: the X and GL client libraries that SDL
    # loads and unloads here leave blocks behind that no suppression can name.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" --window --frames 240 --data "$2/data" & pid=$!
        found=1
        for _ in $(seq 50); do
            if command -v xwininfo >/dev/null; then
                xwininfo -root -tree 2>/dev/null | grep -q "\"Taldrin\"" && { found=0; break; }
            else
                found=0; break
            fi
            sleep 0.1
        done
        wait $pid || exit 1
        exit $found' _ "$taldrin" "$work" || { echo "xvfb: no Taldrin window"; exit 1; }
fi
# A game played in the real window and recorded replays the same screens headless.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" --window --scale 1 --data "$2/data" --record "$2/played.script" \
            --trace "$2/played.trace" & pid=$!
        for _ in $(seq 50); do
            wid=$(xdotool search --name "^Taldrin$" 2>/dev/null | head -1)
            [[ -n "$wid" ]] && break
            sleep 0.1
        done
        [[ -n "$wid" ]] || { kill $pid; exit 1; }
        sleep 0.3
        # Start game, then Escape in the level and again on the start screen; each
        # screen takes half a second to leave, and the level loads its files first.
        xdotool mousemove --window "$wid" 700 370 mousedown 1; sleep 0.2; xdotool mouseup 1
        sleep 3
        xdotool keydown --window "$wid" Escape; sleep 0.2; xdotool keyup --window "$wid" Escape
        sleep 1
        xdotool keydown --window "$wid" Escape; sleep 0.2; xdotool keyup --window "$wid" Escape
        wait $pid' _ "$taldrin" "$work" || { echo "record: the played game failed"; exit 1; }
    [[ "$(cat "$work/played.trace")" == $'2 4\n4 2\n2 1' ]] ||
        { echo "record: unexpected screens"; cat "$work/played.trace"; exit 1; }
    "$taldrin" --backend headless --data "$work/data" --input "$work/played.script" \
        --trace "$work/replayed.trace" || { echo "replay failed"; exit 1; }
    cmp -s "$work/played.trace" "$work/replayed.trace" || { echo "replay differs"; exit 1; }
fi
echo "sdl smoke ok"
