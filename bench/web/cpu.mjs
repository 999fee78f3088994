// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's main thread busy share (Chromium's TaskDuration over the wall clock)
// of the game on its start screen and in the first level, against a minimal SDL program
// presenting an 800 x 600 picture at 60 Hz (present_min.cpp), in one headless chromium,
// interleaved over ROUNDS rounds. Each window is FRAMES presented frames.
// usage: node cpu.mjs URL WORKDIR [ROUNDS] [FRAMES]
import { mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, performanceMetrics as metrics } from './chromium.mjs';

const [url, work, rounds = '3', frames = '600'] = process.argv.slice(2);
const kWindow = Number(frames), kTimeout = 300000, kStartGame = { x: 705, y: 366 };

// The main thread's share of the wall clock while `count()` moves on by kWindow frames:
// busy (its tasks' duration) and cpu (its CPU time, which a loaded machine inflates less).
async function busyShare(page, count) {
    const wait = (n) => page.waitForFunction(`(${count})() >= ${n}`, { timeout: kTimeout, polling: 250 });
    const now = await page.evaluate(`(${count})()`);
    await wait(now + 60);  // settled
    const a = await metrics(page);
    const from = await page.evaluate(`(${count})()`);
    await wait(from + kWindow);
    const b = await metrics(page);
    const to = await page.evaluate(`(${count})()`);
    const wall = b.Timestamp - a.Timestamp;
    return {
        busy: (b.TaskDuration - a.TaskDuration) / wall,
        cpu: (b.ThreadTime - a.ThreadTime) / wall,
        fps: (to - from) / wall,
    };
}

async function peer(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
    await page.goto(new URL('bench/present_min.html', url).href);
    const r = await busyShare(page, () => window.presentStatus.frames);
    await page.close();
    return r;
}

async function game(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
    await page.goto(url);
    const frames = () => window.taldrinStatus.frames;
    // After the intro videos.
    await page.waitForFunction(() => {
        const t = window.taldrinStatus;
        return t.videos >= 1 && !t.video && t.frames >= t.videoEndFrame + 60;
    }, { timeout: kTimeout, polling: 250 });
    const menu = await busyShare(page, frames);
    const box = await (await page.$('#canvas')).boundingBox();
    await page.mouse.click(box.x + kStartGame.x * box.width / 800, box.y + kStartGame.y * box.height / 600);
    await page.waitForFunction(() => window.taldrinStatus.screens.some((s) => s[1] === 4),
        { timeout: kTimeout, polling: 250 });
    const level = await busyShare(page, frames);
    await page.close();
    return { menu, level };
}

const browser = await launchChromium(mkdtempSync(join(work, 'bench-profile-')),
    ['--autoplay-policy=no-user-gesture-required']);
const rows = [];
try {
    for (let i = 0; i < Number(rounds); ++i) {
        const p = await peer(browser);
        const g = await game(browser);
        rows.push({ peer: p, menu: g.menu, level: g.level });
    }
} finally {
    await browser.close();
}
const pct = (x) => `${(100 * x).toFixed(1)} %`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
for (const [i, r] of rows.entries()) {
    const show = (x) => `${pct(x.busy)} busy, ${pct(x.cpu)} cpu at ${x.fps.toFixed(1)} fps`;
    console.log(`round ${i + 1}: peer ${show(r.peer)}; menu ${show(r.menu)}; level ${show(r.level)}`);
}
for (const what of ['menu', 'level']) {
    for (const kind of ['busy', 'cpu']) {
        const ours = median(rows.map((r) => r[what][kind]));
        const theirs = median(rows.map((r) => r.peer[kind]));
        console.log(`${what} ${kind}: ${pct(ours)} against the peer's ${pct(theirs)}: ` +
            `${(ours / theirs).toFixed(2)} x (target <= 1.5 x)`);
    }
}
