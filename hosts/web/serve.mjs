// A local server for the web page: serves one folder on localhost only, with the cross-origin isolation
// headers that the page's threads (SharedArrayBuffer) need.
//   node hosts/web/serve.mjs SITE_FOLDER [PORT]     (PORT 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// isolate: false leaves the isolation headers out, to see what the page does without them.
export function serve(folder, port = 8080, { isolate = true } = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const headers = isolate ? {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
    } : {};
    headers['Cache-Control'] = 'no-cache';
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, headers).end('bad address\n');
      return;
    }
    const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    // Only files under the folder: no way out through "..", encoded or not.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403, headers).end('forbidden\n');
      return;
    }
    let size;
    try {
      const stat = statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
      size = stat.size;
    } catch {
      response.writeHead(404, headers).end('not found\n');
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, headers).end();
      return;
    }
    headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
    headers['Content-Length'] = size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));  // this machine only
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs SITE_FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port ?? 8080));
  console.log(`Ridgefall: http://localhost:${server.address().port}/ (Ctrl+C stops)`);
}
