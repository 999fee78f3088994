// SPDX-License-Identifier: GPL-3.0-or-later
// The web build played in Debian's chromium, headless: an intro video, the start screen
// as the native build draws it, Start Game, level frames, Escape back, Quit to the end page, and the
// high-score file found again after a reload. Every wait is on a state the page
// publishes (window.taldrinStatus), never on time.
// usage: node browser_test.mjs URL WORKDIR NATIVE_START_FRAME.png
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium } from './chromium.mjs';

const [url, work, nativeStart] = process.argv.slice(2);
// Generous: the waits end as soon as the state is reached; these only stop a hang.
const kLoad = 180000, kStep = 60000;
// The level reached by clicking Start Game, as the --trace file writes it.
const kStartScreen = 2, kLevel = 4, kQuit = 1;
// The start screen's buttons (game pixels).
const kStartGame = { x: 705, y: 366 }, kQuitButton = { x: 705, y: 522 };

// In the page: the bytes of the "scores" file kept in IndexedDB (under /save), or null.
function readScores() {
    const find = (dir) => {
        for (const name of FS.readdir(dir)) {
            if (name === '.' || name === '..') continue;
            const path = `${dir}/${name}`;
            if (FS.isDir(FS.stat(path).mode)) {
                const found = find(path);
                if (found) return found;
            } else if (name === 'scores') {
                return path;
            }
        }
        return null;
    };
    const path = find('/save');
    return path ? Array.from(FS.readFile(path)) : null;
}

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
    if (ok) passed += 1;
    else failed += 1;
    console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ` (${detail})` : ''}`);
    return ok;
}

// Root mean square difference of two pictures, 0 to 1 (ImageMagick).
function rmse(a, b) {
    try {
        execFileSync('compare', ['-metric', 'RMSE', a, b, 'null:'], { stdio: 'pipe' });
        return 0;
    } catch (e) {
        const m = /\(([0-9.e-]+)\)/.exec(String(e.stderr));
        if (!m) throw new Error(`compare: ${e.stderr}`);
        return Number(m[1]);
    }
}
// The spread of a picture's grey levels, 0 to 1: a blank canvas has none.
function spread(file) {
    return Number(execFileSync('convert', [file, '-colorspace', 'gray', '-format', '%[fx:standard_deviation]', 'info:']).toString());
}

const browser = await launchChromium(mkdtempSync(join(work, 'profile-')));
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 700, deviceScaleFactor: 1 });
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    const status = () => page.evaluate(() => window.taldrinStatus);
    const waitFor = (test, timeout, arg) => page.waitForFunction(test, { timeout, polling: 'raf' }, arg);
    const canvasShot = async (name) => {
        const file = join(work, name);
        const box = await (await page.$('#canvas')).boundingBox();
        await page.screenshot({ path: file, clip: box });
        return file;
    };
    // The picture fills the canvas (both 4:3).
    const clickGame = async (p) => {
        const box = await (await page.$('#canvas')).boundingBox();
        const x = box.x + p.x * box.width / 800, y = box.y + p.y * box.height / 600;
        await page.mouse.move(x, y);
        await page.mouse.click(x, y);
    };
    const screenLeft = (entered, returned) => waitFor(
        ([e, r]) => window.taldrinStatus.screens.some((s) => s[0] === e && s[1] === r), kStep,
        [entered, returned]);

    await page.goto(url);
    // The intro videos play first (a new player's scores have PlayVideos on).
    await waitFor(() => window.taldrinStatus.video || window.taldrinStatus.state === 'failed', kLoad);
    await waitFor((n) => window.taldrinStatus.frames >= n || !window.taldrinStatus.video, kStep,
        (await status()).frames + 20);
    const video = await canvasShot('video.png');
    check('an intro video plays', spread(video) > 0.05, `spread ${spread(video).toFixed(3)}`);
    // Sixty frames into the start screen, after the last video.
    await waitFor(() => {
        const t = window.taldrinStatus;
        return t.state === 'failed' || (!t.video && t.videos >= 1 && t.frames >= t.videoEndFrame + 60);
    }, kLoad);
    let s = await status();
    check('the page loaded the data set and runs the game', s.state === 'running' && s.loaded === s.total && s.total > 0,
        `${s.state}, ${s.loaded} of ${s.total} bytes`);
    const start = await canvasShot('start.png');
    const d = rmse(start, nativeStart);
    check('the start screen is the native frame', d < 0.02, `RMSE ${d.toFixed(4)}`);

    await clickGame(kStartGame);
    await screenLeft(kStartScreen, kLevel);
    const atLevel = (await status()).frames;
    await waitFor((n) => window.taldrinStatus.frames >= n, kStep, atLevel + 120);
    const level = await canvasShot('level.png');
    check('Start Game leads to the level', rmse(level, start) > 0.05 && spread(level) > 0.05);
    const saves = (await status()).saves;
    check('leaving the start screen saved the scores to IndexedDB', saves >= 1, `${saves} syncs`);

    await page.keyboard.press('Escape');
    await screenLeft(kLevel, kStartScreen);
    check('Escape leaves the level for the start screen', true);
    await waitFor((n) => window.taldrinStatus.frames >= n, kStep, (await status()).frames + 40);
    await clickGame(kQuitButton);
    await waitFor(() => ['ended', 'failed'].includes(window.taldrinStatus.state), kStep);
    s = await status();
    check('Quit ends on the end page', s.state === 'ended' && s.exitCode === 0 &&
        await page.$eval('#end', (e) => !e.hidden), `${s.state}, exit ${s.exitCode}`);
    const before = await page.evaluate(readScores);

    await page.reload();
    await waitFor(() => window.taldrinStatus.state === 'running' || window.taldrinStatus.state === 'failed', kLoad);
    const after = await page.evaluate(readScores);
    // Each save scrambles the file afresh, so equal bytes are the saved file itself.
    check('the scores are there after a reload', after !== null && before !== null && before.length > 0 &&
        after.length === before.length && after.every((b, i) => b === before[i]),
        after ? `${after.length} bytes` : 'no file');
    writeFileSync(join(work, 'status.json'), JSON.stringify(await status(), null, 1));
} catch (e) {
    check('the browser run', false, e.message);
    try {
        const page = (await browser.pages()).at(-1);
        await page.screenshot({ path: join(work, 'failed.png') });
        console.log(JSON.stringify(await page.evaluate(() => window.taldrinStatus)));
    } catch {
        // the page is gone
    }
} finally {
    await browser.close();
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
