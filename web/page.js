// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: loads the data set with a progress bar, runs the game in
// the canvas, keeps the player's folder in IndexedDB, and shows an end page on Quit.
// window.taldrinStatus is what the page publishes for tests and benchmarks to wait on.
'use strict';
(function () {
    const status = {
        state: 'loading',  // loading, running, ended, failed
        language: null,    // the language folder played in
        loaded: 0,         // bytes of the data set received (compressed)
        total: 0,          // of this many
        frames: 0,         // frames presented
        screens: [],       // [entered with, returned] of each screen left
        saves: 0,          // syncs of the player's folder to IndexedDB finished
        downloads: [],     // names of the pictures offered for download (F12)
        video: false,      // a video is playing
        videos: 0,         // videos started
        videoEndFrame: 0,  // the frame the last video stopped at
        exitCode: null,
        error: null,
    };
    window.taldrinStatus = status;
    const $ = (id) => document.getElementById(id);
    const canvas = $('canvas');
    // Kept in IndexedDB: the game's XDG folders ("scores", the settings) are in it.
    const saveRoot = '/save';

    function fail(message) {
        status.state = 'failed';
        status.error = String(message);
        $('error').textContent = 'The game could not run: ' + message;
        $('error').hidden = false;
    }

    function showProgress() {
        const mb = (n) => (n / 1048576).toFixed(1);
        $('bar').max = status.total || 1;
        $('bar').value = status.loaded;
        $('bytes').textContent = status.total
            ? `${mb(status.loaded)} of ${mb(status.total)} MB`
            : `${mb(status.loaded)} MB`;
    }

    // The data set is stored gzipped and inflated here, so that the bar counts the bytes
    // that travel and the server needs no compression of its own.
    async function fetchData(url) {
        const response = await fetch(url);
        if (!response.ok) throw new Error(`${url}: ${response.status}`);
        const reader = response.body.getReader();
        const counted = new ReadableStream({
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) {
                    controller.close();
                    return;
                }
                status.loaded += value.byteLength;
                showProgress();
                controller.enqueue(value);
            },
        });
        const inflated = counted.pipeThrough(new DecompressionStream('gzip'));
        return new Response(inflated).arrayBuffer();
    }

    let syncing = Promise.resolve();
    // One sync after another: a save waits for the one before it.
    function sync() {
        syncing = syncing.then(() => new Promise((resolve) => {
            FS.syncfs(false, (err) => {
                if (err) console.error('taldrin: saving to IndexedDB failed', err);
                else status.saves += 1;
                resolve();
            });
        }));
        return syncing;
    }

    function offerDownload(path) {
        const bytes = FS.readFile(path);
        const name = path.slice(path.lastIndexOf('/') + 1);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        status.downloads.push(name);
    }

    // The game's section, not the canvas, goes full screen: the canvas keeps the
    // picture's shape inside it, so SDL maps the pointer through the canvas as laid out.
    function toggleFullscreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else $('game').requestFullscreen().catch((e) => console.warn('taldrin: full screen:', e));
    }

    function showEnd(code) {
        status.exitCode = code;
        sync().then(() => {
            $('game').hidden = true;
            if (code !== 0) $('farewell').textContent = 'The game stopped on an error.';
            $('end').hidden = false;
            if (document.fullscreenElement) document.exitFullscreen();
            status.state = 'ended';
        });
    }

    // The game's language for a browser locale, as the game reads a POSIX one: English
    // only British or American.
    function localeLanguage(tag) {
        const [lang, region] = tag.toLowerCase().split(/[-_]/);
        if (lang === 'de') return 'german';
        if (lang === 'nl') return 'holland';
        if (lang === 'hu') return 'ungarn';
        if (lang === 'en' && region === 'gb') return 'english';
        if (lang === 'en' && region === 'us') return 'us';
        return null;
    }

    // As the game chooses, with the page's own first: ?language=NAME, the saved
    // settings, the browser's languages, the build's.
    function chooseLanguage(site) {
        const known = (name) => (site.languages.includes(name) ? name : null);
        const asked = known(new URLSearchParams(location.search).get('language'));
        if (asked) return asked;
        try {
            const text = new TextDecoder().decode(FS.readFile(`${saveRoot}/config/taldrin/settings`));
            const saved = /^\s*language\s*=\s*([a-z]+)\s*$/m.exec(text);
            if (saved && known(saved[1])) return saved[1];
        } catch {
            // no settings saved yet
        }
        for (const tag of navigator.languages || [navigator.language]) {
            const name = known(localeLanguage(tag || ''));
            if (name) return name;
        }
        return site.default;
    }

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = () => reject(new Error(`cannot load ${src}`));
            document.body.appendChild(script);
        });
    }

    // Before the game starts: the player's folder from IndexedDB, then the data set
    // for the language chosen with it. Its packs' loaders run when the run goes on.
    async function prepare(site) {
        await new Promise((resolve) => {
            FS.mkdir(saveRoot);
            FS.mount(IDBFS, {}, saveRoot);
            FS.syncfs(true, (err) => {
                if (err) console.error('taldrin: reading IndexedDB failed', err);
                resolve();
            });
        });
        status.language = chooseLanguage(site);
        const packs = ['data-common', `data-${status.language}`];
        const sizes = await Promise.all(packs.map(async (p) => {
            const r = await fetch(`${p}.bin.gz`, { method: 'HEAD' });
            return Number(r.headers.get('Content-Length')) || 0;
        }));
        status.total = sizes.reduce((a, b) => a + b, 0);
        const buffers = await Promise.all(packs.map((p) => fetchData(`${p}.bin.gz`)));
        packs.forEach((p, k) => { data[`${p}.bin`] = buffers[k]; });
        for (const p of packs) await loadScript(`${p}.js`);
        // SDL sizes its window from the canvas as laid out: it must be shown first.
        $('loading').hidden = true;
        $('game').hidden = false;
    }

    const data = {};
    async function start() {
        const site = await (await fetch('site.json')).json();
        window.Module = {
            canvas,
            // The page is the window; full screen is the page's (toggleFullscreen).
            arguments: ['--data', '/data', '--window'],
            getPreloadedPackage: (name) => data[name.slice(name.lastIndexOf('/') + 1)],
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            preRun: [() => {
                // Every folder the game writes the player's files in is kept.
                ENV.XDG_DATA_HOME = `${saveRoot}/data`;
                ENV.XDG_CONFIG_HOME = `${saveRoot}/config`;
                ENV.XDG_STATE_HOME = `${saveRoot}/state`;
                addRunDependency('taldrin-data');
                prepare(site).then(() => {
                    Module.arguments.push('--language', status.language);
                    removeRunDependency('taldrin-data');
                }, fail);
            }],
            // The data set is the game's, not the player's: the player's files go to
            // the folder kept in IndexedDB.
            onRuntimeInitialized: () => FS.chmod('/data', 0o555),
            // Emscripten 3.1.6 drops what main returns once it has slept (ASYNCIFY):
            // its value is taken here and the program ended with it.
            postRun: [() => Asyncify.whenDone().then((code) => {
                try {
                    exit(code);
                } catch (e) {
                    if (!(e instanceof ExitStatus)) throw e;  // how exit() unwinds
                }
            })],
            onExit: showEnd,
            onAbort: (what) => fail(what),
            taldrin: {
                screens: status.screens,
                presented() {
                    if (status.frames++ === 0) {
                        canvas.focus();
                        status.state = 'running';
                    }
                },
                sync,
                offerDownload,
                toggleFullscreen,
                video(running) {
                    if (running && !status.video) status.videos += 1;
                    if (!running && status.video) status.videoEndFrame = status.frames;
                    status.video = !!running;
                },
            },
        };
        await loadScript('taldrin.js');
    }

    $('fullscreen').addEventListener('click', toggleFullscreen);
    canvas.addEventListener('mousedown', () => canvas.focus());
    start().catch(fail);
})();
