#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server going away under a running game: the game ends by itself with status 1,
# says why on standard error and in ERROR.TXT, and does not linger (Xlib's own handler
# would exit() into destructors that wait on the dead connection for ever).
# usage: display_lost.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/bootstrap)"
done
export SDL_AUDIODRIVER=dummy

start_xvfb "$work" 1024x768 || fail "Xvfb did not start"
"$taldrin" --window --scale 1 --data "$work/data" 2>"$work/game.err" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Taldrin$')
wid=${wid%%$'\n'*}  # the first: read whole, as head -1 could break the pipe
[[ -n "$wid" ]] || { kill -KILL "$pid"; stop_xvfb; fail "no window"; }
display=$DISPLAY
stop_xvfb
gone() { ! kill -0 "$pid" 2>/dev/null; }
if ! wait_for 120 gone; then
    kill -KILL "$pid"
    fail "the game did not end within 120 s of the X server's end"
fi
wait "$pid"
check "exit status 1" test $? -eq 1
check "the message says so" grep -q "taldrin: lost the connection to the X server $display; see $work/data/ERROR.TXT" "$work/game.err"
check "ERROR.TXT says so" grep -q "^lost the connection to the X server $display"$'\r$' "$work/data/ERROR.TXT"
((failures == 0)) && echo "display lost ok"
exit $((failures > 0))
