// Serves a folder as a static site on 127.0.0.1: `node serve.js FOLDER [PORT]` prints the address
// and serves until stopped; `serveFolder` does the same for a test. Only files inside the folder
// are served, with their content types, compressed with gzip for a browser that takes it, and
// nothing is ever written.
'use strict';

const http = require('http');
const zlib = require('zlib');
const fs = require('fs');
const path = require('path');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.lst': 'text/plain; charset=iso-8859-1',
};
// What gzip makes smaller: everything but the pictures, which are compressed already.
const compressed = ['.html', '.js', '.css', '.wasm', '.json', '.webmanifest', '.svg', '.lst'];

// Each file is compressed once for as long as its bytes stay the same.
const gzipCache = new Map();
function gzipped(file, bytes) {
  const kept = gzipCache.get(file);
  if (kept && kept.bytes.equals(bytes)) {
    return kept.body;
  }
  const body = zlib.gzipSync(bytes);
  gzipCache.set(file, { bytes, body });
  return body;
}

// Accept-Encoding names gzip (or *) without a q of 0.
function acceptsGzip(request) {
  return (request.headers['accept-encoding'] || '').split(',').some((part) => {
    const [name, ...parameters] = part.split(';').map((each) => each.trim().toLowerCase());
    const weight = parameters.find((parameter) => parameter.startsWith('q='));
    return (name === 'gzip' || name === '*') && !(weight && Number(weight.slice(2)) === 0);
  });
}

function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch (error) {
    return null;
  }
  if (name.endsWith('/')) {
    name += 'index.html';
  }
  const file = path.resolve(root, `.${name}`);
  return file.startsWith(root + path.sep) ? file : null;
}

function handle(root, request, response) {
  const file = fileFor(root, request.url);
  if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(file ? 405 : 400).end();
    return;
  }
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = {
      'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let body = bytes;
    if (compressed.includes(path.extname(file)) && acceptsGzip(request)) {
      body = gzipped(file, bytes);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
}

// Resolves to { server, url } once the folder is served on a port of 127.0.0.1 (0: any free one).
function serveFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => handle(root, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serveFolder };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node serve.js FOLDER [PORT]  (FOLDER holds the site: run make web first)');
    process.exit(2);
  }
  serveFolder(folder, Number(port || 8080)).then(({ url }) => {
    console.log(`Zarnobel is served at ${url} (Ctrl-C stops it)`);
  }, (error) => {
    console.error(`cannot serve ${folder}: ${error.message}`);
    process.exit(1);
  });
}
