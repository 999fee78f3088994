#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file and the locale as a run sees them: the language they choose (the
# start screen's picture), a bad line skipped with its message, the command line over
# both, and a script's language line over everything.
# usage: settings.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
unset LC_ALL LC_MESSAGES LANG

# run NAME [ENV...] -- [OPTIONS...]: frame 5 of the start screen as NAME.png's hash.
run() {
    local name=$1; shift
    local envs=()
    while [[ $1 != -- ]]; do envs+=("$1"); shift; done
    shift
    rm -rf "$work/$name"
    env XDG_CONFIG_HOME="$work/config" "${envs[@]}" "$taldrin" --backend headless \
        --data "$work/data" --frames 6 --capture 5 "$work/$name" "$@" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
    md5sum <"$work/$name/frame-000005.png" | cut -d' ' -f1 >"$work/$name.hash"
}
same() { cmp -s "$work/$1.hash" "$work/$2.hash"; }
status0() { [[ $(cat "$work/$1.status") == 0 ]]; }

for l in german english us holland ungarn; do run "$l" -- --language "$l"; done
check "five different start screens" test "$(sort -u "$work"/{german,english,us,holland,ungarn}.hash | wc -l)" -eq 5
run none --
check "no settings, no locale: the build's language (us)" same none us
run de LANG=de_DE.UTF-8 --
check "LANG=de_DE: german" same de german
run gb LANG=C LC_ALL=en_GB.UTF-8 --
check "LC_ALL=en_GB over LANG: english" same gb english
run nl LC_MESSAGES=nl_NL LANG=en_US --
check "LC_MESSAGES=nl_NL: holland" same nl holland

mkdir -p "$work/config/taldrin"
printf 'scale = 2\nlanguage = ungarn\nthis line is nonsense\nmusic_volume = 300\n' \
    >"$work/config/taldrin/settings"
cp "$work/config/taldrin/settings" "$work/settings.before"
run file LANG=de_DE.UTF-8 --
check "the file's language wins over the locale" same file ungarn
check "a run with bad lines still ends well" status0 file
check "one message for each bad line" test "$(grep -c '(skipped)' "$work/file.err")" -eq 2
check "the message names the file and the line" \
    grep -q "config/taldrin/settings: line 3: not a key = value line (skipped)" "$work/file.err"
run cmdline LANG=de_DE.UTF-8 -- --language holland
check "the command line wins over the file" same cmdline holland
check "a run that changed nothing leaves the file as it was" cmp -s "$work/settings.before" \
    "$work/config/taldrin/settings"
printf 'language english\n0 move 400 300\n' >"$work/english.script"
run script -- --language german --input "$work/english.script"
check "a recorded game's language line wins" same script english

echo "$failures failed"
((failures == 0))
