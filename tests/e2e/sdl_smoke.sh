#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL backend: SDL's dummy video driver, the refusal without a display, and a real
# X window under Xvfb driven by synthetic input from the start screen into the level
# and back, its picture compared with the start screen the headless backend draws.
# Every step waits for what it needs (the window, the picture, the trace) with
# generous time-outs, never for a fixed time, so a busy machine only makes it slower.
# usage: sdl_smoke.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
# The stock data with a table that plays no videos, so every run begins at the start
# screen; its folders are links, the folder itself the run's own for scores and ERROR.TXT.
e2e_work "$@"
cp "$work/data/scores" "$work/fixture.scores"
fresh() { rm -f "$work/data/ERROR.TXT"; cp "$work/fixture.scores" "$work/data/scores"; }
fail() { echo "FAIL: $*"; exit 1; }
for tool in xvfb-run xdotool xwininfo xprop import compare; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/bootstrap)"
done
export SDL_AUDIODRIVER=dummy
# Under the sanitizers: what the system's D-Bus library keeps for the process's life
# is not ours to free.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

SDL_VIDEODRIVER=dummy "$taldrin" --window --frames 30 --data "$work/data" \
    --trace "$work/dummy.trace" || fail "dummy driver run"
[[ "$(cat "$work/dummy.trace")" == "2 3" ]] || fail "dummy: wrong trace"
# A recording ends with the window closing, where the game's own end did not come
# first, so that its replay ends by itself, on the recorded pacing.
fresh
SDL_VIDEODRIVER=dummy "$taldrin" --window --frames 30 --data "$work/data" \
    --record "$work/dummy.script" || fail "dummy recording"
[[ "$(tail -1 "$work/dummy.script")" == "30 quit" ]] || fail "dummy recording: no quit at the end"
grep -q "^29 clock " "$work/dummy.script" || fail "dummy recording: no pacing"
# A recording that cannot be written fails the run: it was lost with status 0.
SDL_VIDEODRIVER=dummy "$taldrin" --window --frames 30 --data "$work/data" \
    --record /dev/full 2>"$work/full.err"
[[ $? -eq 1 ]] || fail "a recording to a full disk: wrong status"
grep -q "cannot write /dev/full" "$work/full.err" || fail "a recording to a full disk: no message"
fresh
timeout 60 "$taldrin" --backend headless --data "$work/data" --input "$work/dummy.script" \
    --trace "$work/dummy-replay.trace" || fail "dummy replay"
cmp -s "$work/dummy.trace" "$work/dummy-replay.trace" || fail "dummy replay: other screens"

# Without a display the game cannot start: a clear message and a failure status.
fresh
SDL_VIDEODRIVER=none-such "$taldrin" --window --data "$work/data" 2>"$work/nodisplay.err"
[[ $? -eq 1 ]] || fail "no display: wrong status"
[[ "$(cat "$work/data/ERROR.TXT")" == $'Can\'t create Window\r' ]] || fail "no display: ERROR.TXT"
grep -q "could not start" "$work/nodisplay.err" || fail "no display: no message"
# No display at all: SDL would run unseen on its offscreen driver; the game refuses.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$taldrin" --window --frames 5 \
    --data "$work/data" 2>"$work/unset.err"
[[ $? -eq 1 ]] || fail "no DISPLAY: wrong status"
grep -q "no display" "$work/unset.err" || fail "no DISPLAY: no message"
# A DISPLAY whose X server does not answer: SDL fell back to its offscreen driver and the
# game ran unseen, its music playing; it now ends with the display named.
for n in $(seq 90 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$n timeout 60 "$taldrin" --window \
    --frames 120 --data "$work/data" 2>"$work/silent.err"
[[ $? -eq 1 ]] || fail "an X server that does not answer: wrong status"
grep -q "no display: the X display :$n does not answer" "$work/silent.err" ||
    fail "an X server that does not answer: no message naming it"

# The start screen as the headless backend draws it, the cursor on the first button.
fresh
printf '0 move 700 370\n40 quit\n' >"$work/reference.script"
"$taldrin" --backend headless --data "$work/data" --input "$work/reference.script" \
    --capture 30 "$work" || fail "headless reference run"
fresh

# Every tenth frame of the played game, to compare with its replays.
frames=$(seq -s, 0 10 6000)
cat >"$work/drive.sh" <<'DRIVE'
set -uo pipefail
taldrin=$1 work=$2 frames=$3
source "$4"
fail() { echo "FAIL: $*"; kill $pid 2>/dev/null; exit 1; }
traced() { [[ "$(cat "$work/x.trace" 2>/dev/null)" == "$1" ]]; }
# The window's picture against the headless start screen, the cursor in the same place
# (colours may round apart by a step: SDL and our capture widen 5-6-5 differently).
shows_start() {
    import -window root -crop "800x600+$x+$y" +repage "$work/x-shot.png" 2>/dev/null || return 1
    local differ
    differ=$(compare -metric AE -fuzz 3% "$work/x-shot.png" "$work/frame-000030.png" null: 2>&1)
    [[ "$differ" =~ ^[0-9]+$ ]] && ((differ < 200))
}
"$taldrin" --window --scale 1 --data "$work/data" --trace "$work/x.trace" \
    --record "$work/played.script" --capture "$frames" "$work/played" 2>"$work/x.err" & pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Taldrin$')
wid=${wid%%$'\n'*}  # the first: read whole, as head -1 could break the pipe
[[ -n "$wid" ]] || fail "no window titled Taldrin"
[[ "$(xprop -id "$wid" _NET_WM_ICON)" == *"Icon ("* ]] || fail "the window has no icon"
eval "$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print "x=" $4}
                                  /Absolute upper-left Y/ {print "y=" $4}')"
xdotool mousemove --window "$wid" 700 370
wait_for 60 shows_start || fail "the start screen never showed"
cp "$work/x-shot.png" "$work/x-start.png"
xdotool click 1
wait_for 60 traced "2 4" || fail "the click did not start the level"
# Escape pressed in the level's very first frames goes unseen: press again until it
# has left. The recording, written every frame, tells how far the game has got: a
# press seen by the level ends it within two frames, so ten frames after the recorded
# press without a trace line mean it went unseen.
presses() { grep -c " key ESCAPE down$" "$work/played.script"; }
pressed_at() { grep " key ESCAPE down$" "$work/played.script" | tail -1 | cut -d' ' -f1; }
frames_since_press() { (($(tail -1 "$work/played.script" | cut -d' ' -f1) >= $(pressed_at) + $1)); }
more_presses() { (($(presses) > $1)); }
left_or_unseen() { traced $'2 4\n4 2' || frames_since_press 10; }
for _ in $(seq 20); do
    before=$(presses)
    xdotool key --delay 0 Escape
    wait_for 60 more_presses "$before" || fail "the game never saw Escape"
    wait_for 60 left_or_unseen
    traced $'2 4\n4 2' && break
done
traced $'2 4\n4 2' || fail "Escape did not leave the level"
wait_for 60 shows_start || fail "the start screen did not come back"
xdotool key --delay 0 Escape
for _ in $(seq 1200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
wait $pid || fail "the game ended with a failure"
DRIVE
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$taldrin" "$work" "$frames" \
    "$(realpath "$(dirname "$0")/lib.sh")" ||
    { cat "$work/x.err" 2>/dev/null; exit 1; }
[[ "$(cat "$work/x.trace")" == $'2 4\n4 2\n2 1' ]] ||
    { echo "FAIL: unexpected screens"; cat "$work/x.trace"; exit 1; }

# The game played in the window and recorded replays the same screens headless.
# The same screens, the same frames and the same "scores" (when the game wrote one).
[[ -e "$work/data/scores" ]] && mv "$work/data/scores" "$work/played.scores"
fresh
"$taldrin" --backend headless --data "$work/data" --input "$work/played.script" \
    --trace "$work/replayed.trace" --capture "$frames" "$work/replayed" || fail "replay"
cmp -s "$work/x.trace" "$work/replayed.trace" || fail "the replay differs"
[[ -n "$(ls "$work/played")" ]] || fail "no frames captured from the window"
diff -rq "$work/played" "$work/replayed" >/dev/null || fail "the replay's frames differ"
if [[ -e "$work/played.scores" || -e "$work/data/scores" ]]; then
    cmp -s "$work/played.scores" "$work/data/scores" || fail "the replay's scores differ"
fi
fresh
# And in a window again, on the recorded pacing, the player's own input not read.
SDL_VIDEODRIVER=dummy timeout 120 "$taldrin" --window --data "$work/data" \
    --input "$work/played.script" --trace "$work/window-replay.trace" || fail "window replay"
cmp -s "$work/x.trace" "$work/window-replay.trace" || fail "the window replay differs"
echo "sdl smoke ok"
