// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built site (build/web/site) on 127.0.0.1 for a browser on this machine.
// usage: node serve.mjs FOLDER [PORT]   (PORT 0 picks a free one; the URL is printed)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8023);
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webm': 'video/webm',
    '.mp4': 'video/mp4',
};

const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let path = normalize(join(root, decodeURIComponent(url.pathname)));
    if (path !== root && !path.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
    }
    let info;
    try {
        info = statSync(path);
        if (info.isDirectory()) {
            path = join(path, 'index.html');
            info = statSync(path);
        }
    } catch {
        response.writeHead(404).end('not found');
        return;
    }
    if (!info.isFile()) {
        response.writeHead(404).end('not found');
        return;
    }
    response.writeHead(200, {
        'Content-Type': types[extname(path)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
        response.end();
        return;
    }
    createReadStream(path).pipe(response);
});
server.listen(port, '127.0.0.1', () => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
});
