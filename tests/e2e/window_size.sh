#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on X screens of several sizes, in a window (at scale 1 and 2) and full
# screen: a window larger than the screen becomes the largest 4:3 size shown whole, it
# is first seen with its icon and final size, and the pointer put on known game pixels
# is where the game sees its cursor (the recording's move lines), the black bars
# beside the picture included; once also after Alt+Enter to full screen and back, each
# switch kept in the settings file for the next start. Every step waits for what it
# needs, never a fixed time.
# usage: window_size.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool xwininfo xprop; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/bootstrap)"
done
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config"
# Under the sanitizers: Mesa's drivers, loaded for the X window, keep allocations that
# LeakSanitizer reports from no module once they are unloaded; leaks are looked for
# in the headless and dummy-driver runs of the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The game's cursor as the recording last wrote it.
sees() { [[ "$(grep ' move ' "$work/record" 2>/dev/null | tail -1 | cut -d' ' -f3-)" == "$1" ]]; }

# geometry WID: the window's place and size into x, y, ww, wh.
geometry() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $4}
        /Absolute upper-left Y/ {print "y=" $4} /Width:/ {print "ww=" $2} /Height:/ {print "wh=" $2}')"
}
sized() { geometry "$1" && ((ww == $2 && wh == $3)); }

# point_at X Y SEEN: the pointer on screen pixel X, Y until the game sees SEEN. SDL
# puts the pointer back where it stood in the window after a switch to or from full
# screen, which may come after the move: then the pointer is moved again.
pointer_at() { [[ "$(xdotool getmouselocation | cut -d' ' -f1-2)" == "x:$1 y:$2" ]]; }
seen_or_moved() { sees "$3" || ! pointer_at "$1" "$2"; }
point_at() {
    local attempt
    for attempt in 1 2 3; do
        timeout 60 xdotool mousemove --sync "$1" "$2"
        wait_for 60 seen_or_moved "$@" && sees "$3" && return 0
    done
    return 1
}

# probe WHAT: the pointer on known game pixels of the window at x, y, ww, wh, and once
# on its corner, and where the game sees its cursor each time.
probe() {
    local what=$1
    # The picture: the largest 4:3 rectangle of the window, centred.
    local pw=$ww ph=$((ww * 600 / 800))
    if ((ph > wh)); then ph=$wh pw=$((wh * 800 / 600)); fi
    local px=$(((ww - pw) / 2)) py=$(((wh - ph) / 2))
    local gx gy wx wy ex ey point
    for point in "0 0" "799 599" "123 457" "400 301" "1 598" "bar"; do
        if [[ $point == bar ]]; then
            wx=0 wy=0  # in the bars where there are bars
        else
            read -r gx gy <<<"$point"
            wx=$(((gx * pw + 799) / 800)) wy=$(((gy * ph + 599) / 600))
            ((wx < pw)) || wx=$((pw - 1))
            ((wy < ph)) || wy=$((ph - 1))
            wx=$((px + wx)) wy=$((py + wy))
        fi
        # What the window pixel is in game pixels; on a picture of at least the game's
        # size, every game pixel is reached.
        ex=$(((wx - px) * 800 / pw)) ey=$(((wy - py) * 600 / ph))
        ((wx < px)) && ex=0
        ((wy < py)) && ey=0
        if [[ $point != bar ]] && ((pw >= 800)); then
            check "$what: game pixel $point reachable" test "$ex $ey" == "$gx $gy"
        fi
        if ! point_at $((x + wx)) $((y + wy)) "$ex $ey"; then
            echo "FAIL: $what: window pixel $wx,$wy: the game sees $(grep ' move ' \
                "$work/record" | tail -1 | cut -d' ' -f3-), not $ex $ey"
            failures=$((failures + 1))
        fi
    done
}

# play SW SH MODE...: one game on the running X server of SW x SH; with `toggle` set,
# Alt+Enter to full screen and back, and the pointer probed again.
play() {
    local sw=$1 sh=$2; shift 2
    local what="${sw}x${sh} $*" want_w want_h x y ww wh wid
    rm -f "$work/record"
    "$taldrin" "$@" --data "$work/data" --record "$work/record" 2>"$work/game.err" &
    local pid=$!
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Taldrin$')
    wid=${wid%%$'\n'*}  # the first: read whole, as head -1 could break the pipe
    if [[ -z "$wid" ]]; then
        echo "FAIL: $what: no window"; failures=$((failures + 1)); kill -KILL "$pid"; return
    fi
    # Looked at as soon as it shows: the icon and the size are already there.
    check "$what: icon when first shown" grep -q "Icon (" <(xprop -id "$wid" _NET_WM_ICON)
    geometry "$wid"
    if [[ "$1" == --fullscreen ]]; then
        want_w=$sw want_h=$sh
    else
        want_w=$((800 * $3)) want_h=$((600 * $3))
        if ((want_w > sw || want_h > sh)); then
            local unit=$((sw / 4 < sh / 3 ? sw / 4 : sh / 3))
            want_w=$((4 * unit)) want_h=$((3 * unit))
        fi
    fi
    check "$what: ${want_w}x${want_h}, is ${ww}x${wh}" test "$ww" -eq "$want_w" -a "$wh" -eq "$want_h"
    check "$what: whole on the screen" test "$x" -ge 0 -a "$y" -ge 0 \
        -a $((x + ww)) -le "$sw" -a $((y + wh)) -le "$sh"
    probe "$what"
    if [[ -n "${toggle:-}" ]]; then
        xdotool key alt+Return
        wait_for 60 sized "$wid" "$sw" "$sh" ||
            { echo "FAIL: $what: Alt+Enter: not full screen"; failures=$((failures + 1)); }
        wait_for 60 grep -qx "fullscreen = yes" "$XDG_CONFIG_HOME/taldrin/settings" ||
            { echo "FAIL: $what: Alt+Enter: full screen not kept"; failures=$((failures + 1)); }
        probe "$what, full screen"
        xdotool key alt+Return
        wait_for 60 sized "$wid" "$want_w" "$want_h" ||
            { echo "FAIL: $what: Alt+Enter: not back"; failures=$((failures + 1)); }
        wait_for 60 grep -qx "fullscreen = no" "$XDG_CONFIG_HOME/taldrin/settings" ||
            { echo "FAIL: $what: Alt+Enter: the window not kept"; failures=$((failures + 1)); }
        check "$what: back whole on the screen" test "$x" -ge 0 -a "$y" -ge 0 \
            -a $((x + ww)) -le "$sw" -a $((y + wh)) -le "$sh"
        probe "$what, back"
    fi
    kill -TERM "$pid"
    wait "$pid"
    check "$what: closed" test $? -eq 0
}

for size in 640x480 800x600 1024x768 1280x1024 1920x1080; do
    start_xvfb "$work" "$size" || fail "Xvfb $size did not start"
    sw=${size%x*} sh=${size#*x}
    play "$sw" "$sh" --window --scale 1
    toggle=$([[ $size == 1280x1024 ]] && echo 1) play "$sw" "$sh" --window --scale 2
    play "$sw" "$sh" --fullscreen
    stop_xvfb
done
((failures == 0)) && echo "window sizes ok"
exit $((failures > 0))
