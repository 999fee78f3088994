# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a data folder on the stock data set, and the
# "scores" fixture every run not about video uses, and the checks they count.

# stock_data STOCK DEST: DEST gets the stock folders as links, so that the files the
# game writes ("scores", ERROR.TXT) land in DEST. Only the folders: a game started from
# the build keeps the player's own files beside them, which no run may read.
stock_data() {
    local stock=$1 dest=$2 d
    mkdir -p "$dest"
    for d in "$stock"/*/; do
        ln -sfn "$(realpath "$d")" "$dest/$(basename "$d")"
    done
}

# stock_tree STOCK DEST: the same with a link for every file, for a run with one taken away.
stock_tree() {
    local stock=$1 dest=$2 d
    mkdir -p "$dest"
    for d in "$stock"/*/; do
        cp -rs "$(realpath "$d")" "$dest/$(basename "$d")"
    done
}

# e2e_work [--no-scores] TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA [EXTRA...]: the
# arguments every end-to-end script takes, in this order (taldrin_e2e in
# tests/CMakeLists.txt), as `taldrin`, `datatool`, `work` and `stock`, absolute, the
# rest in the array `extra`; WORKDIR made afresh with WORKDIR/data on the stock data set
# and, unless --no-scores, the "scores" fixture in it; `failures` counted from 0.
e2e_work() {
    local scores=1
    if [[ "${1:-}" == --no-scores ]]; then scores=0; shift; fi
    if (($# < 4)); then
        echo "usage: $(basename "$0") TALDRIN TALDRIN_DATA WORKDIR STOCK_DATA [EXTRA...]" >&2
        exit 2
    fi
    taldrin=$(realpath "$1") datatool=$(realpath "$2") work=$(realpath -m "$3")
    stock=$(realpath "$4")
    shift 4
    extra=("$@")
    rm -rf "$work" && mkdir -p "$work"
    stock_data "$stock" "$work/data"
    if ((scores)); then scores_fixture "$datatool" "$work/data"; fi
    failures=0
}

# sanitized: true in a build under AddressSanitizer. The build says so in
# TALDRIN_SANITIZED (taldrin_e2e in tests/CMakeLists.txt); a run without it stops.
sanitized() {
    case "${TALDRIN_SANITIZED:-}" in
        1) return 0 ;;
        0) return 1 ;;
        *)
            echo "$(basename "$0"): TALDRIN_SANITIZED is not 0 or 1 (ctest sets it)" >&2
            exit 2
            ;;
    esac
}

le32() {
    printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"
}

# default_table PLAYVIDEOS: the default table's 324 bytes on standard output.
default_table() {
    local names=(ZALTOR BREK OLU MIRT TAVO DRUMO PESKA KORBY IVU RAX) i
    for i in $(seq 0 19); do
        if ((i < 10)); then
            le32 $((10000 - 1000 * i)); le32 5
            printf '%s' "${names[$i]}"; head -c $((8 - ${#names[$i]})) /dev/zero
        else
            head -c 16 /dev/zero
        fi
    done
    le32 "$1"
}

# scores_fixture DATATOOL DEST [PLAYVIDEOS]: DEST/scores with the default table.
scores_fixture() {
    local tool=$1 dest=$2
    default_table "${3:-0}" >"$dest/scores.bin"
    "$tool" pack "$dest/scores.bin" "$dest/scores" >/dev/null && rm -f "$dest/scores.bin"
}

# check DESCRIPTION COMMAND...: runs COMMAND, says ok or FAIL, counts the failures in
# the caller's `failures`.
check() {
    local what=$1; shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

# wait_for SECONDS COMMAND...: until COMMAND succeeds, looking again every 50 ms;
# fails when SECONDS pass first. A busy machine only makes it slower.
wait_for() {
    local until=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS < until)) || return 1
        sleep 0.05
    done
}

# signal_caught PID SIGNAL / signal_ignored PID SIGNAL: the process's disposition of
# SIGNAL (a number), from /proc.
signal_mask_has() {
    local mask
    mask=$(awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n "$mask" ]] && (((0x$mask >> ($3 - 1)) & 1))
}
signal_caught() { signal_mask_has "$1" SigCgt "$2"; }
signal_ignored() { signal_mask_has "$1" SigIgn "$2"; }

# start_xvfb WORK WxH: an X server of that screen size on a free display, which it
# writes to WORK/xvfb.display when it is ready; sets DISPLAY and `xvfb_pid`.
start_xvfb() {
    local work=$1 size=$2
    rm -f "$work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/xvfb.display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 60 test -s "$work/xvfb.display" || return 1
    export DISPLAY=":$(head -1 "$work/xvfb.display")"
}
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}
