// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium, headless, for the browser test and the bench: found on PATH (or
// TALDRIN_CHROMIUM), a fresh profile, nothing that would reach beyond this machine.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
    if (process.env.TALDRIN_CHROMIUM) return process.env.TALDRIN_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this one
        }
    }
    throw new Error('no chromium on PATH (apt-get install chromium, or set TALDRIN_CHROMIUM)');
}

export function launchChromium(profile, extra = []) {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`, ...extra];
    // Chromium will not start as root with its sandbox; players are not root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Chromium's own figures for a page (Performance.getMetrics), times in seconds.
export async function performanceMetrics(page) {
    const client = page.taldrinCdp ??= await page.createCDPSession();
    if (!page.taldrinCdpOn) {
        await client.send('Performance.enable');
        page.taldrinCdpOn = true;
    }
    const { metrics: list } = await client.send('Performance.getMetrics');
    return Object.fromEntries(list.map((m) => [m.name, m.value]));
}
