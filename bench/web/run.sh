#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser benches (figures in bench/README.md), on the web build's site served on
# 127.0.0.1, in headless chromium: `cpu` (cpu.mjs) the main thread against a minimal SDL
# program; `video` (video.mjs) the game's intro against the browser's own decoder
# playing it transcoded by Debian's ffmpeg. Run after `scripts/web --build-only`.
# usage: bench/web/run.sh cpu [ROUNDS] [FRAMES]  |  bench/web/run.sh video [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-cpu}
build=${TALDRIN_BUILD:-$root/build}
web=$build/web npm=$build/web/npm
"$root/scripts/bootstrap" web-check
mkdir -p "$npm" "$web/bench-work"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/chromium.mjs" \
    "$root/bench/web/cpu.mjs" "$root/bench/web/video.mjs" "$npm/"
[[ -d "$npm/node_modules/puppeteer-core" ]] ||
    (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
coproc server { exec node "$root/web/serve.mjs" "$web/site" 0 2>&1; }
trap 'kill "$server_PID" 2>/dev/null' EXIT
read -r url <&"${server[0]}"
[[ "$url" == http* ]] || { echo "the server did not start: $url" >&2; exit 1; }
case "$mode" in
    cpu) cd "$npm" && node cpu.mjs "$url" "$web/bench-work" "${2:-5}" "${3:-600}" ;;
    video)
        # VP8 and Vorbis at about the AVI's look; WebM plays in Chromium and Firefox.
        cp "$root/bench/web/video.html" "$web/site/bench/"
        ffmpeg -v error -y -i "$build/data/video/us/TDintro.avi" -c:v libvpx -crf 10 -b:v 1M \
            -c:a libvorbis -q:a 4 "$web/site/bench/TDintro.webm"
        ls -l "$build/data/video/us/TDintro.avi" "$web/site/bench/TDintro.webm"
        cd "$npm" && node video.mjs "$url" "$web/bench-work" TDintro.webm "${2:-4}" ;;
    *) echo "usage: run.sh cpu [ROUNDS] [FRAMES] | run.sh video [SECONDS]" >&2; exit 2 ;;
esac
