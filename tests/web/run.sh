#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's tests: the recorded end-to-end game replayed under node (the same
# trace, last frame and scores as the native build), then the browser test in headless
# chromium against the site served on 127.0.0.1. Run after `scripts/web --build-only`.
# usage: tests/web/run.sh [BUILD]   (BUILD: the native build folder, default build)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
web=$build/web
work=$web/test-work
failures=0
"$root/scripts/bootstrap" web-check
rm -rf "$work" && mkdir -p "$work"

echo "== the recorded game under node"
if "$root/tests/e2e/recorded_game.sh" "$web/game/taldrin-node" "$build/taldrin-data" \
    "$work/recorded" "$build/data"; then
    echo "ok: the recorded game under node"
else
    echo "FAIL: the recorded game under node"
    failures=$((failures + 1))
fi

echo "== the browser"
# The start screen as the native build draws it, sixty frames in: from a data set
# without the intro videos, which the browser test waits out.
mkdir -p "$work/native/data"
for d in "$build/data"/*/; do
    [[ "$(basename "$d")" == video ]] || ln -s "$(realpath "$d")" "$work/native/data/$(basename "$d")"
done
"$build/taldrin" --backend headless --data "$work/native/data" --frames 61 --capture 60 \
    "$work/native" >/dev/null 2>&1
native=$work/native/frame-000060.png
[[ -s "$native" ]] || { echo "FAIL: no native start frame"; exit 1; }

# puppeteer-core from npm, by the lock file, beside the test's own modules.
npm=$web/npm
mkdir -p "$npm"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root"/tests/web/*.mjs "$npm/"
if [[ ! -d "$npm/node_modules/puppeteer-core" ]] ||
    ! cmp -s "$root/tests/web/package-lock.json" "$npm/node_modules/.package-lock.json"; then
    (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
        { echo "FAIL: npm ci"; exit 1; }
fi
coproc server { exec node "$root/web/serve.mjs" "$web/site" 0 2>&1; }
trap 'kill "$server_PID" 2>/dev/null' EXIT
read -r url <&"${server[0]}"
[[ "$url" == http* ]] || { echo "FAIL: the server did not start: $url"; exit 1; }
if (cd "$npm" && node browser_test.mjs "$url" "$work" "$native"); then :; else
    failures=$((failures + 1))
fi
exit $((failures > 0))
