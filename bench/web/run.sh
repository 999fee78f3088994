#!/usr/bin/env bash
# The browser's CPU bench (bench/web/cpu.mjs, figures in bench/README.md): the web
# build's site served on 127.0.0.1 and measured in headless chromium beside a minimal
# SDL program. Run after `scripts/web --build-only`.
# usage: bench/web/run.sh [ROUNDS] [FRAMES] [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-5} frames=${2:-600} build=${3:-$root/build}
web=$build/web npm=$build/web/npm
"$root/scripts/bootstrap" web-check
mkdir -p "$npm" "$web/bench-work"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/chromium.mjs" \
    "$root/bench/web/cpu.mjs" "$npm/"
[[ -d "$npm/node_modules/puppeteer-core" ]] ||
    (cd "$npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
coproc server { exec node "$root/web/serve.mjs" "$web/site" 0 2>&1; }
trap 'kill "$server_PID" 2>/dev/null' EXIT
read -r url <&"${server[0]}"
[[ "$url" == http* ]] || { echo "the server did not start: $url" >&2; exit 1; }
cd "$npm" && node cpu.mjs "$url" "$web/bench-work" "$rounds" "$frames"
