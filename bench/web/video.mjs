// SPDX-License-Identifier: GPL-3.0-or-later
// Video in the browser, the two ways: the game playing its intro (FFmpeg's decoders
// built for the web, the picture through SDL) against the browser's own decoder playing
// the same intro transcoded (video.html), in one headless chromium. The renderer's
// main thread CPU time (ThreadTime) and the whole process's (ProcessTime: the browser's
// decoder threads too) over the wall clock, while WINDOW seconds of video play.
// usage: node video.mjs URL WORKDIR TRANSCODED [WINDOW]
import { mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, performanceMetrics as metrics } from './chromium.mjs';

const [url, work, transcoded, window_ = '4'] = process.argv.slice(2);
const kWindow = Number(window_), kTimeout = 120000;

// CPU shares while `clock()` (seconds of video played) moves on by kWindow.
async function share(page, clock) {
    const from = await page.evaluate(`(${clock})()`);
    const a = await metrics(page);
    await page.waitForFunction(`(${clock})() >= ${from + kWindow}`, { timeout: kTimeout, polling: 250 });
    const b = await metrics(page);
    const wall = b.Timestamp - a.Timestamp;
    return { main: (b.ThreadTime - a.ThreadTime) / wall, process: (b.ProcessTime - a.ProcessTime) / wall };
}

const browser = await launchChromium(mkdtempSync(join(work, 'video-profile-')),
    ['--autoplay-policy=no-user-gesture-required']);
const pct = (x) => `${(100 * x).toFixed(1)} %`;
try {
    const game = await browser.newPage();
    await game.goto(url);
    // The second intro (TDintro, 15 s); the game presents each picture once, at 15 a second.
    await game.waitForFunction(() => window.taldrinStatus.videos >= 2 && window.taldrinStatus.video,
        { timeout: kTimeout, polling: 250 });
    await game.waitForFunction(() => { window.taldrinVideoFrom ??= window.taldrinStatus.frames; return true; });
    const g = await share(game, () => (window.taldrinStatus.frames - window.taldrinVideoFrom) / 15);
    await game.close();

    const peer = await browser.newPage();
    await peer.goto(new URL(`bench/video.html?src=${encodeURIComponent(transcoded)}`, url).href);
    await peer.waitForFunction(() => document.getElementById('video').currentTime > 0.5,
        { timeout: kTimeout, polling: 250 });
    const p = await share(peer, () => document.getElementById('video').currentTime);
    await peer.close();
    console.log(`game (FFmpeg in wasm): main thread ${pct(g.main)}, renderer process ${pct(g.process)}`);
    console.log(`browser's decoder (${transcoded}): main thread ${pct(p.main)}, renderer process ${pct(p.process)}`);
} finally {
    await browser.close();
}
