#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# taldrin-data over damaged copies of every stock sprite file and font: cut short, cut
# in half, overwritten with noise, and with headers claiming huge sizes. Each run must
# end with status 0 or 1 (a refusal with its message), never a crash or a sanitizer
# report; in a build without sanitizers each runs under a 1.5 GB address-space limit,
# so that a file asking for gigabytes is a failure too.
# usage: datatool_damaged.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
limited=1
if sanitized; then limited=0; fi

# damage KIND IN OUT SEED
damage() {
    local kind=$1 in=$2 out=$3 seed=$4 size
    size=$(stat -c %s "$in")
    case $kind in
        cut) head -c 100 "$in" >"$out" ;;
        half) head -c $((size / 2)) "$in" >"$out" ;;
        noise)
            perl -e 'srand($ARGV[2]); local $/; open(my $f, "<:raw", $ARGV[0]) or die;
                     my $d = <$f>; for (1 .. 48) { my $at = int(rand(length $d));
                     substr($d, $at, 1) = chr(int(rand(256))); }
                     open(my $o, ">:raw", $ARGV[1]) or die; print $o $d;' "$in" "$out" "$seed" ;;
        claim)
            # Sprites: the most frames, the first one 65535 x 16384; fonts: rows
            # without end, no strip.
            perl -e 'local $/; open(my $f, "<:raw", $ARGV[0]) or die; my $d = <$f>;
                     if ($ARGV[0] =~ /\.spr$/) { substr($d, 4, 2) = pack("v", 65535)
                         if substr($d, 2, 1) =~ /[\x04\x14]/;
                         substr($d, 16, 8) = pack("vvvv", 1, 2, 65535, 16384); }
                     else { substr($d, 12, 4) = pack("V", 0x7FFFFFFF);
                         substr($d, 24, 4) = pack("V", 0); }
                     open(my $o, ">:raw", $ARGV[1]) or die; print $o $d;' "$in" "$out" ;;
    esac
}

failures=0 runs=0
run_tool() {  # run_tool LABEL ARGS...
    local label=$1; shift
    local status
    if [[ $limited == 1 ]]; then
        (ulimit -v 1500000; "$datatool" "$@") >"$work/out" 2>"$work/err"
    else
        "$datatool" "$@" >"$work/out" 2>"$work/err"
    fi
    status=$?
    runs=$((runs + 1))
    if [[ $status -gt 1 ]] || grep -q 'Sanitizer\|runtime error\|terminate called' "$work/err"; then
        echo "FAIL: $label: status $status"
        head -20 "$work/err"
        failures=$((failures + 1))
    elif [[ $status -eq 1 ]] && [[ ! -s "$work/err" ]]; then
        echo "FAIL: $label: refused without a message"
        failures=$((failures + 1))
    fi
}

seed=1
for file in "$stock"/spr/*.spr "$stock"/pic/*.fnt; do
    name=$(basename "$file")
    for kind in cut half noise claim; do
        copy="$work/$kind-$name"
        damage "$kind" "$file" "$copy" "$seed"
        seed=$((seed + 1))
        run_tool "info $kind $name" info "$copy"
        run_tool "png $kind $name" png "$copy" "$work/out.png" --depth 16
    done
done
echo "$runs runs, $failures failed"
[[ $failures -eq 0 ]]
