#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a game that starts from there, finds its
# data beside itself, writes only to the player's folder, and ships valid desktop files.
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
    share/metainfo/taldrin.metainfo.xml share/man/man6/taldrin.6 \
    share/icons/hicolor/48x48/apps/taldrin.png share/icons/hicolor/256x256/apps/taldrin.png \
    share/taldrin/pic/fontr.fnt; do
    check "installed $f" test -s "$p/$f"
done
check "no scores shipped" test ! -e "$p/share/taldrin/scores"
check "no ERROR.TXT shipped" test ! -e "$p/share/taldrin/ERROR.TXT"
check "desktop entry valid" desktop-file-validate "$p/share/applications/taldrin.desktop"
check "metainfo valid" appstreamcli validate --no-net "$p/share/metainfo/taldrin.metainfo.xml"
check "man page without warnings" \
    test -z "$(groff -man -ww -z "$p/share/man/man6/taldrin.6" 2>&1)"

# The prefix is writable here, as it is for root: the game still leaves it alone.
find "$p" -printf '%p %s %T@\n' | sort >"$work/before.txt"
mkdir -p "$work/home" "$work/xdg/taldrin"
# The player's table, made by the installed data tool, plays no videos.
scores_fixture "$p/bin/taldrin-data" "$work/xdg/taldrin"
printf '3 key ESCAPE down\n' >"$work/escape.script"
HOME="$work/home" XDG_DATA_HOME="$work/xdg" timeout 120 "$p/bin/taldrin" --backend headless \
    --input "$work/escape.script" --trace "$work/trace.txt" 2>"$work/run.err"
check "installed game runs" test $? -eq 0
check "installed game's trace" test "$(cat "$work/trace.txt")" = "2 1"
check "ERROR.TXT in XDG_DATA_HOME" test -f "$work/xdg/taldrin/ERROR.TXT"
find "$p" -printf '%p %s %T@\n' | sort >"$work/after.txt"
check "nothing written into the prefix" cmp -s "$work/before.txt" "$work/after.txt"
# Without XDG_DATA_HOME the player's files go to ~/.local/share.
env -u XDG_DATA_HOME HOME="$work/home" timeout 120 "$p/bin/taldrin" --backend headless --frames 2
check "ERROR.TXT under ~/.local/share" test -f "$work/home/.local/share/taldrin/ERROR.TXT"

# Moved elsewhere, the installation still finds its data.
mv "$p" "$work/moved"
HOME="$work/home" XDG_DATA_HOME="$work/xdg" timeout 120 "$work/moved/bin/taldrin" --backend headless \
    --frames 2 2>"$work/moved.err"
check "a moved installation runs" test $? -eq 0

echo "$failures failed"
[[ $failures -eq 0 ]]
