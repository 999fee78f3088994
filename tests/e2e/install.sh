#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a fresh prefix gives a game that starts from there, finds its
# data beside itself, writes only to the player's folder (moving an earlier version's
# table there once), and ships valid desktop files and man pages; installed into
# ~/.local and uninstalled as the README says, it leaves the player's files alone.
# usage: install.sh TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA CMAKE BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_work "$@"
cmake=${extra[0]:?install.sh needs CMAKE} build=${extra[1]:?install.sh needs BUILD_DIR}
for tool in desktop-file-validate appstreamcli groff; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is not installed (scripts/bootstrap)"; exit 1; }
done

# What a run from the build tree leaves beside its data must not be shipped.
data="$build/data"
left=()
for f in scores ERROR.TXT; do
    [[ -e "$data/$f" ]] || { echo "from an earlier run" >"$data/$f"; left+=("$data/$f"); }
done
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1
status=$?
rm -f "${left[@]}"
check "cmake --install" test $status -eq 0
p="$work/prefix"
for f in bin/taldrin bin/taldrin-data share/applications/taldrin.desktop \
    share/metainfo/taldrin.metainfo.xml share/man/man6/taldrin.6.gz share/man/man6/taldrin-data.6.gz \
    share/doc/taldrin/copyright share/doc/taldrin/changelog.Debian.gz \
    share/icons/hicolor/48x48/apps/taldrin.png share/icons/hicolor/256x256/apps/taldrin.png \
    share/taldrin/pic/fontr.fnt; do
    check "installed $f" test -s "$p/$f"
done
check "no scores shipped" test ! -e "$p/share/taldrin/scores"
check "no ERROR.TXT shipped" test ! -e "$p/share/taldrin/ERROR.TXT"
check "desktop entry valid" desktop-file-validate "$p/share/applications/taldrin.desktop"
check "metainfo valid" appstreamcli validate --no-net "$p/share/metainfo/taldrin.metainfo.xml"
for page in taldrin taldrin-data; do
    check "man page $page without warnings" \
        test -z "$(zcat "$p/share/man/man6/$page.6.gz" | groff -man -ww -z 2>&1)"
done

# The prefix is writable here, as it is for root: the game still leaves it alone.
find "$p" -printf '%p %s %T@\n' | sort >"$work/before.txt"
mkdir -p "$work/home" "$work/state/taldrin"
# The player's table, made by the installed data tool, plays no videos.
scores_fixture "$p/bin/taldrin-data" "$work/state/taldrin"
printf '3 key ESCAPE down\n' >"$work/escape.script"
HOME="$work/home" XDG_STATE_HOME="$work/state" timeout 120 "$p/bin/taldrin" --backend headless \
    --input "$work/escape.script" --trace "$work/trace.txt" 2>"$work/run.err"
check "installed game runs" test $? -eq 0
check "installed game's trace" test "$(cat "$work/trace.txt")" = "2 1"
check "ERROR.TXT in XDG_STATE_HOME" test -f "$work/state/taldrin/ERROR.TXT"
find "$p" -printf '%p %s %T@\n' | sort >"$work/after.txt"
check "nothing written into the prefix" cmp -s "$work/before.txt" "$work/after.txt"
# Without XDG_STATE_HOME the player's files go to ~/.local/state.
env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$work/home" timeout 120 "$p/bin/taldrin" \
    --backend headless --frames 2
check "ERROR.TXT under ~/.local/state" test -f "$work/home/.local/state/taldrin/ERROR.TXT"

# A table an earlier version kept in $XDG_DATA_HOME/taldrin moves once, unchanged; the
# start-up from it plays no videos, so it was read from its new place.
mkdir -p "$work/olddata/taldrin"
scores_fixture "$p/bin/taldrin-data" "$work/olddata/taldrin"
cp "$work/olddata/taldrin/scores" "$work/table.orig"
# The same table: the game writes it anew at times, scrambled with a new random word.
same_table() {
    "$p/bin/taldrin-data" unpack "$1" "$work/a.bin" >/dev/null &&
        "$p/bin/taldrin-data" unpack "$2" "$work/b.bin" >/dev/null && cmp -s "$work/a.bin" "$work/b.bin"
}
run_moved() {
    HOME="$work/home" XDG_DATA_HOME="$work/olddata" XDG_STATE_HOME="$work/newstate" timeout 120 \
        "$p/bin/taldrin" --backend headless --input "$work/escape.script" --trace "$work/trace.txt" \
        2>"$work/move.err"
}
run_moved
check "a moved table's game runs" test "$(cat "$work/trace.txt")" = "2 1"
check "the table moved" same_table "$work/table.orig" "$work/newstate/taldrin/scores"
check "the old table is gone" test ! -e "$work/olddata/taldrin/scores"
check "the move is announced" grep -q "moved the high scores from $work/olddata/taldrin/scores" \
    "$work/move.err"
# A table there again (a copy restored by the player) is left alone.
scores_fixture "$p/bin/taldrin-data" "$work/olddata/taldrin" 1
run_moved
check "a second table stays" test -s "$work/olddata/taldrin/scores"
check "the moved table stays" same_table "$work/table.orig" "$work/newstate/taldrin/scores"
check "nothing more moved" test ! -s "$work/move.err"

# The README's own install, into ~/.local: the data folder and the player's folder are
# apart, and its uninstall leaves the high scores.
h="$work/localhome"
"$cmake" --install "$build" --prefix "$h/.local" >"$work/install-local.log" 2>&1
check "install into ~/.local" test $? -eq 0
# An earlier version's table, in what is now the installed data folder itself.
scores_fixture "$h/.local/bin/taldrin-data" "$h/.local/share/taldrin"
echo "an earlier run's messages" >"$h/.local/share/taldrin/ERROR.TXT"
cp "$h/.local/share/taldrin/scores" "$work/local.orig"
env -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$h" timeout 120 "$h/.local/bin/taldrin" \
    --backend headless --input "$work/escape.script" --trace "$work/trace.txt"
check "the ~/.local game runs" test "$(cat "$work/trace.txt")" = "2 1"
check "nothing of the player's in the data folder" \
    test -z "$(find "$h/.local/share/taldrin" -maxdepth 1 -type f)"
(cd "$build" && xargs -d '\n' rm -f -- <install_manifest.txt) &&
    find "$h/.local/share/taldrin" -type d -empty -delete
check "uninstalled: no file left but the player's" \
    test "$(find "$h" -type f | sort | tr '\n' ' ')" = "$h/.local/state/taldrin/ERROR.TXT $h/.local/state/taldrin/scores "
check "uninstalled: no data folder left" test ! -e "$h/.local/share/taldrin"
check "the high scores survive the uninstall" same_table "$work/local.orig" "$h/.local/state/taldrin/scores"

# Moved elsewhere, the installation still finds its data.
mv "$p" "$work/moved"
HOME="$work/home" XDG_DATA_HOME="$work/xdg" timeout 120 "$work/moved/bin/taldrin" --backend headless \
    --frames 2 2>"$work/moved.err"
check "a moved installation runs" test $? -eq 0

echo "$failures failed"
[[ $failures -eq 0 ]]
