#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end checks of the real binaries on the headless backend.
# usage: run.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
run() { "$taldrin" --backend headless --data "$work/data" "$@"; }

# Ten frames, then the window closes: exit 0 and an empty ERROR.TXT.
echo "stale" >"$work/data/ERROR.TXT"
check "ten frames exit 0" run --frames 10 --trace "$work/ten.trace"
check "ERROR.TXT left behind, empty" test -f "$work/data/ERROR.TXT" -a ! -s "$work/data/ERROR.TXT"
check "closing the window returns 3 from the start screen" \
    test "$(cat "$work/ten.trace")" = "2 3"

# A scripted road: start screen -> level, where the window is closed.
cat >"$work/road.script" <<'SCRIPT'
seed 7
2 move 700 370
2 ldown
3 lup
40 ldown
41 lup
45 quit
SCRIPT
check "scripted road exits 0" run --input "$work/road.script" --trace "$work/road.trace"
expected=$'2 4\n4 3'
check "trace of the road" test "$(cat "$work/road.trace")" = "$expected"

# Escape on the start screen ends the program through code 1.
printf '4 key ESCAPE down\n' >"$work/escape.script"
check "escape ends the game" run --input "$work/escape.script" --trace "$work/escape.trace"
check "escape trace" test "$(cat "$work/escape.trace")" = "2 1"

# Neither a frame limit nor a quit: the run still ends, ten minutes of game time after
# the script's last event, and says so.
printf '5 move 100 100\n' >"$work/idle.script"
check "a run without an end ends" run --input "$work/idle.script" --trace "$work/idle.trace" \
    2>"$work/idle.err"
check "it says why" grep -q "ten minutes of game time" "$work/idle.err"

# Minimised with nothing left to restore it: the window is closed, no hang.
printf '3 minimise\n4 restore\n6 minimise\n' >"$work/min.script"
check "minimise and restore" timeout 20 "$taldrin" --backend headless --data "$work/data" \
    --input "$work/min.script" --trace "$work/min.trace"
check "minimised run ends through code 3" test "$(cat "$work/min.trace")" = "2 3"

# Captured frames are PNG files, in a folder made for them.
check "capture" run --frames 4 --capture 0,3 "$work/shots/new"
check "captured PNGs" test -s "$work/shots/new/frame-000000.png" \
    -a -s "$work/shots/new/frame-000003.png" -a ! -e "$work/shots/new/frame-000001.png"
: >"$work/not-a-folder"
run --frames 2 --capture 0 "$work/not-a-folder/shots" 2>"$work/capture.err"
check "capture into a file fails" test $? -eq 1
check "capture failure says where" grep -q "capture folder .*not-a-folder/shots" "$work/capture.err"

# Every output that cannot be written fails the run, with its message.
run --frames 2 --audio-capture "$work/not-a-folder/heard.wav" 2>"$work/audio.err"
check "an unwritable audio capture fails" test $? -eq 1
check "it says so" grep -q "cannot write $work/not-a-folder/heard.wav" "$work/audio.err"
run --frames 2 --trace /dev/full 2>"$work/trace.err"
check "a trace that cannot be written fails" test $? -eq 1
check "it says so" grep -q "cannot write /dev/full" "$work/trace.err"

# A display loss: the screen restores its surfaces and goes on presenting frames.
printf '2 lose-surfaces\n6 quit\n' >"$work/loss.script"
mkdir -p "$work/loss"
check "display loss" run --input "$work/loss.script" --capture 5 "$work/loss" \
    --trace "$work/loss.trace"
check "frames after the loss" test -s "$work/loss/frame-000005.png"
check "loss trace" test "$(cat "$work/loss.trace")" = "2 3"

# Bad input is refused with a message and a failure status.
printf '1 fly\n' >"$work/bad.script"
"$taldrin" --backend headless --data "$work/data" --input "$work/bad.script" 2>"$work/bad.err"
check "bad script fails" test $? -eq 1
check "bad script message" grep -q "line 1: unknown event fly" "$work/bad.err"
# A count of ticks no frame may run froze the game at full load; it is refused.
printf '200 clock 4294967295 60\n' >"$work/ticks.script"
timeout 20 "$taldrin" --backend headless --data "$work/data" --input "$work/ticks.script" \
    --frames 300 2>"$work/ticks.err"
check "a clock line of four billion ticks fails" test $? -eq 1
check "its line is named" grep -q "ticks.script: line 1: clock TICKS over 64" "$work/ticks.err"
"$taldrin" --backend headless --data "$work/data" --input "$work" 2>"$work/folder.err"
check "a folder as the script fails" test $? -eq 1
check "a folder as the script says so" grep -q "cannot read the input script" "$work/folder.err"
# Out of memory while the script is read, before the game: a message, ERROR.TXT and
# status 1, not an abort. Ten million events, within the size a script may have, under
# an address-space limit (not in a sanitizer build, which needs far more).
libraries=$(ldd "$taldrin")
if [[ $libraries != *libasan* && $libraries != *libubsan* ]]; then
    awk 'BEGIN { for (i = 0; i < 10000000; ++i) print "1 rup" }' >"$work/big.script"
    (ulimit -v 204800; run --input "$work/big.script" --frames 1) 2>"$work/oom.err"
    check "out of memory reading the script exits 1" test $? -eq 1
    check "out of memory says so" grep -q "^taldrin: out of memory; see .*ERROR.TXT" "$work/oom.err"
    check "ERROR.TXT says so" grep -q "Out of memory" "$work/data/ERROR.TXT"
    rm -f "$work/big.script"
fi
"$taldrin" --bogus 2>/dev/null
check "unknown option exits 2" test $? -eq 2
# Games are recorded from a window; headless there is nothing to record.
run --record "$work/rec.script" 2>"$work/record-headless.err"
check "recording headless refused" test $? -eq 2
check "record refusal says why" grep -q "needs the sdl backend" "$work/record-headless.err"
"$taldrin" --backend headless --data "$work/nowhere" 2>/dev/null
check "missing data folder exits 1" test $? -eq 1
# A data folder without the start screen's picture: the screen gives up, the game ends
# with status 1 and one line that says where the reasons are.
mkdir -p "$work/bare"
timeout 60 "$taldrin" --backend headless --data "$work/bare" --frames 5 2>"$work/bare.err"
check "a screen giving up exits 1" test $? -eq 1
check "one line naming ERROR.TXT" test "$(cat "$work/bare.err")" = \
    "taldrin: stopped on an error; see $work/bare/ERROR.TXT"
check "the reason is in ERROR.TXT" test -s "$work/bare/ERROR.TXT"

# taldrin-data: pack then unpack gives the bytes back, for any file.
head -c 1001 /dev/urandom >"$work/random.bin"
: >"$work/empty.bin"
for f in random.bin empty.bin; do
    check "pack $f" "$datatool" pack "$work/$f" "$work/$f.qx"
    check "unpack $f" "$datatool" unpack "$work/$f.qx" "$work/$f.out"
    check "round trip $f" cmp -s "$work/$f" "$work/$f.out"
done
check "container size" test "$(stat -c %s "$work/random.bin.qx")" -eq $((79 + 4 * 251))
(cd "$work" && "$datatool" info RANDOM.BIN.QX >"$work/info.txt")
check "info by case-insensitive name" grep -qx "payload_bytes: 1001" "$work/info.txt"
head -c 60 "$work/random.bin.qx" >"$work/cut.qx"
"$datatool" unpack "$work/cut.qx" "$work/cut.out" 2>"$work/cut.err"
check "damaged container fails" test $? -eq 1
check "damaged container message" grep -q "Fehler beim lesen von .*cut.qx 4!" "$work/cut.err"
check "tool leaves no ERROR.TXT" test ! -e "$work/ERROR.TXT"

# taldrin-data's own messages, and its scratch folder gone on every way out.
mkdir -p "$work/tmp"
tool() { TMPDIR="$work/tmp" "$datatool" "$@"; }
tool --help >"$work/help.out"
check "--help exits 0" test $? -eq 0
check "--help on standard output" grep -q "usage: taldrin-data" "$work/help.out"
check "--version" test "$(tool --version | cut -d' ' -f1)" = taldrin-data
head -c 20 "$work/random.bin.qx" >"$work/short.qx"
tool info "$work/short.qx" 2>"$work/short.err"
check "short container fails" test $? -eq 1
check "short container gives the loader's message" grep -q "Fehler beim lesen von .*short.qx 2!" \
    "$work/short.err"
printf 'abcd' >"$work/four.bin"
tool pack "$work/four.bin" "$work/big.qx"
# Header word 2 is the base word XOR the length: the length becomes 300 000 000, and
# the (sparse) file holds that many bytes.
perl -e 'open(my $f, "+<:raw", $ARGV[0]) or die; seek($f, 41, 0); read($f, my $w, 4);
         seek($f, 41, 0); print $f pack("V", unpack("V", $w) ^ 4 ^ 300000000);' "$work/big.qx"
truncate -s 300000100 "$work/big.qx"
tool unpack "$work/big.qx" "$work/big.out" 2>"$work/big.err"
check "payload over the limit fails" test $? -eq 1
check "payload over the limit says so" grep -q "payload of 300000000 bytes" "$work/big.err"
perl -e 'my $h = pack("CCCCvvvv", 10, 5, 1, 8, 5, 0, 2, 3) . ("\0" x 53) . pack("Cv", 1, 4);
         print $h . ("\0" x (128 - length $h)) . "\x0C" . ("\0" x 768);' >"$work/backwards.pcx"
perl -e 'print "mhwanh\0\4" . pack("nnn", 0, 2, 2) . ("\0" x 18) . ("\x40" x 6) . "\1\1";' \
    >"$work/narrow.hsi"
for f in backwards.pcx narrow.hsi; do
    tool info "$work/$f" 2>"$work/$f.err"
    check "$f fails" test $? -eq 1
    check "$f says why" grep -q "the game loads nothing from it" "$work/$f.err"
done
# An HSI/RAW and a PIC picture of four colours look the same at every depth.
perl -e 'print "mhwanh\0\4" . pack("nnn", 4, 2, 4) . ("\0" x 18)
         . pack("C*", 252,0,0, 0,252,0, 0,0,252, 252,252,252) . pack("C*", 0,1,2,3,3,2,1,0);' \
    >"$work/four.hsi"
perl -e 'print "\0\0\0\0" . pack("vv", 4, 2) . ("\0" x 8) . pack("C*", 0,1,2,3,3,2,1,0);' \
    >"$work/four.pic"
perl -e 'print pack("v", 4) . pack("C*", 255,0,0, 0,255,0, 0,0,255, 255,255,255);' \
    >"$work/four.PAL"
if command -v compare >/dev/null; then
    for f in four.hsi four.pic; do
        tool png "$work/$f" "$work/$f-8.png" --depth 8
        for depth in 16 24 32; do
            tool png "$work/$f" "$work/$f-$depth.png" --depth "$depth"
            check "$f at $depth bits is not black" \
                test "$(convert "$work/$f-$depth.png" -format '%[fx:maxima]' info:)" != 0
        done
        for depth in 24 32; do
            check "$f at $depth bits as at 8" \
                test "$(compare -metric AE "$work/$f-8.png" "$work/$f-$depth.png" null: 2>&1)" = 0
        done
    done
fi
# Closed standard output: the tool dies of SIGPIPE, its folder goes all the same.
python3 -c 'import os, subprocess, sys
r, w = os.pipe(); os.close(r)
sys.exit(subprocess.call(sys.argv[1:], stdout=w))' env TMPDIR="$work/tmp" "$datatool" info \
    "$work/random.bin.qx" 2>/dev/null
check "no scratch folder left behind" test -z "$(ls -A "$work/tmp")"

# PCX files written by another program decode to the pixels that program reads back.
if command -v convert >/dev/null && command -v compare >/dev/null; then
    convert -size 37x21 gradient:red-blue -swirl 90 "$work/im.png"
    convert "$work/im.png" -type TrueColor "PCX:$work/im24.pcx"
    convert "$work/im.png" -colors 200 -type Palette "PCX:$work/im8.pcx"
    for f in im24 im8; do
        depths="24 32"
        [[ $f == im8 ]] && depths="24 32 8"  # an 8-bit display takes palette pictures only
        for depth in $depths; do
            check "png $f at $depth bits" "$datatool" png "$work/$f.pcx" "$work/$f-$depth.png" \
                --depth $depth
            convert "$work/$f.pcx" -depth 8 "$work/$f-ref.png"
            check "$f at $depth bits as ImageMagick reads it" \
                test "$(compare -metric AE "$work/$f-$depth.png" "$work/$f-ref.png" null: 2>&1)" = 0
        done
    done
    "$datatool" info "$work/im24.pcx" >"$work/im24.info"
    check "PCX info" grep -qx "bytes_per_line: 37" "$work/im24.info"
    head -c 300 "$work/im24.pcx" >"$work/cut.pcx"
    "$datatool" png "$work/cut.pcx" "$work/cut.png" 2>"$work/cutpcx.err"
    check "cut PCX loads" test $? -eq 0
    check "cut PCX message" grep -q "PCX-Daten enden zu frueh" "$work/cutpcx.err"
    check "cut PCX's missing rows are black" \
        test "$(convert "$work/cut.png" -gravity south -crop 0x1+0+0 -format '%[fx:maxima]' info:)" = 0
else
    echo "FAIL: ImageMagick's convert and compare are not installed (scripts/bootstrap installs them)"
    failures=$((failures + 1))
fi

echo "$failures failed"
[[ $failures -eq 0 ]]
