#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A build that reads another build's data set (TALDRIN_DATA_FROM) runs its own generators
# again into WORKDIR: they must write that data set byte for byte. In the sanitizer build
# this runs every generator under ASan and UBSan, and shows that the shared data set is
# what the build would have made itself.
# usage: generate_again.sh WORKDIR STOCK_DATA PICTURES SPRITES SOUNDS ESPEAK VIDEOS
set -uo pipefail
work=$1 stock=$2 pictures=$3 sprites=$4 sounds=$5 espeak=$6 videos=$7
rm -rf "$work" && mkdir -p "$work/data"
failures=0
# run NAME COMMAND...: a generator, its output in NAME.log.
run() {
    local name=$1
    shift
    if ! "$@" >"$work/$name.log" 2>&1; then
        echo "FAIL: $name ($*), its output:"
        tail -40 "$work/$name.log"
        failures=$((failures + 1))
    fi
}
# The painters' libraries (Cairo, fontconfig) keep caches to the end, as the build's
# own commands allow.
quiet_leaks="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
run pictures env ASAN_OPTIONS="$quiet_leaks" "$pictures" "$work/data"
run sprites "$sprites" "$work/data"
run sounds "$sounds" --espeak "$espeak" "$work/data/sfx"
run videos env ASAN_OPTIONS="$quiet_leaks" "$videos" "$work/data"

count=0
while IFS= read -r -d '' f; do
    rel=${f#"$work/data/"}
    count=$((count + 1))
    if ! cmp -s "$f" "$stock/$rel"; then
        echo "FAIL: $rel differs from $stock/$rel"
        failures=$((failures + 1))
    fi
done < <(find "$work/data" -type f -print0)
if [[ $count -lt 100 ]]; then
    echo "FAIL: the generators wrote $count files"
    failures=$((failures + 1))
fi
echo "$count files generated again"
[[ $failures -eq 0 ]] && rm -rf "$work/data"
exit $((failures > 0))
