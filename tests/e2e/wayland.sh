#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on SDL's Wayland driver, under weston: its window shows on the compositor's
# output, the Escape typed there quits it, and a compositor killed under it ends it with
# status 1 and a message naming the display, as a lost X server does. Weston runs on its
# X11 backend inside Xvfb (its headless backend has no input device, and SDL 2.26
# windows crash there).
# usage: wayland.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb weston xdotool import compare; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/bootstrap)"
done
export SDL_AUDIODRIVER=dummy
weston_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill -KILL "$game_pid" 2>/dev/null
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    stop_xvfb
}
trap cleanup EXIT

start_xvfb "$work" 1024x768 || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="taldrin-test-$$"
# No fade-in: the desktop's picture stands still once drawn.
printf '[core]\nidle-time=0\n[shell]\nstartup-animation=none\n' >"$work/weston.ini"
start_weston() {
    weston --backend=x11-backend.so --socket="$socket" --width=1024 --height=768 \
        --config="$work/weston.ini" >>"$work/weston.log" 2>&1 &
    weston_pid=$!
    wait_for 60 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start (weston.log)"
}
screen() { import -window root "$work/$1.png" 2>/dev/null; }
changed() { compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" null: 2>&1; }
# The compositor's desktop drawn (more than a few colours) and standing still.
desktop_drawn() {
    screen desktop && (($(convert "$work/desktop.png" -format %k info:) > 16)) &&
        screen again && (($(changed desktop again) == 0))
}
# The game's 800 x 600 frame on the output: most of that many pixels changed.
game_shown() { screen shown && (($(changed desktop shown) > 400000)); }
# The game sees no X server: only the Wayland driver can open its window. Under the
# sanitizers, leak checking is off here: libdecor and Mesa's EGL drivers (unloaded
# before the report, so unnamed and past suppressing) leave theirs; the game's own code
# is leak-checked by the X and headless runs.
run_game() {
    env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$taldrin" --window --scale 1 --data "$work/data" --trace "$work/trace.txt" \
        2>"$work/$1.err" &
    game_pid=$!
}
gone() { ! kill -0 "$game_pid" 2>/dev/null; }

start_weston
wait_for 60 desktop_drawn || fail "weston drew no desktop"
run_game quit
wait_for 60 game_shown || fail "the game's window did not show on the compositor ($(cat "$work/quit.err"))"
# Typed into weston's window: the compositor passes it to the game's surface.
xdotool mousemove 500 400 sleep 0.2 key Escape
wait_for 60 gone || fail "the Escape did not quit the game"
wait "$game_pid"
status=$?
check "quit with status 0 ($status)" test $status -eq 0
check "the start screen quit" test "$(cat "$work/trace.txt")" = "2 1"
game_pid=

run_game lost
wait_for 60 game_shown || fail "the game's window did not show again ($(cat "$work/lost.err"))"
kill -KILL "$weston_pid"
wait "$weston_pid" 2>/dev/null
weston_pid=
if ! wait_for 120 gone; then
    fail "the game did not end within 120 s of the compositor's end"
fi
wait "$game_pid"
check "exit status 1" test $? -eq 1
game_pid=
check "the message says so" grep -q \
    "taldrin: lost the connection to the Wayland compositor $socket; see $work/data/ERROR.TXT" "$work/lost.err"
check "ERROR.TXT says so" \
    grep -q "^lost the connection to the Wayland compositor $socket"$'\r$' "$work/data/ERROR.TXT"
((failures == 0)) && echo "wayland ok"
exit $((failures > 0))
