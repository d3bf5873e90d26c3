// The test server, as `make run-web` uses it: the site's text and program compressed with gzip
// for a browser that takes it, as they are for one that does not, and the pictures as they are.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { serveFolder } = require('./serve.js');
const { siteFolder } = require('./browser.js');

let served;
before(async () => {
  served = await serveFolder(siteFolder);
});
after(() => {
  served.server.close();
});

function get(name, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding };
    http.get(`${served.url}${name}`, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// A file, what the request accepts, and whether the answer is gzip.
const cases = [
  ['zarnobel-core.wasm', 'gzip, deflate, br', true],
  ['zarnobel-core.js', 'gzip', true],
  ['index.html', 'br;q=1.0, gzip;q=0.8', true],
  ['zarnobel.css', '*', true],
  ['recipe.lst', 'gzip;q=0', false],
  ['zarnobel.js', null, false],
  ['zarnobel-192.png', 'gzip', false],
];

test('the site is served compressed where the browser takes gzip', async () => {
  for (const [name, acceptEncoding, gzipped] of cases) {
    const answer = await get(name, acceptEncoding);
    const file = fs.readFileSync(path.join(siteFolder, name));
    assert.equal(answer.headers['content-encoding'] === 'gzip', gzipped, `${name}, ${acceptEncoding}`);
    assert.equal(Number(answer.headers['content-length']), answer.body.length, name);
    assert.deepEqual(gzipped ? zlib.gunzipSync(answer.body) : answer.body, file, name);
    if (gzipped && name.endsWith('.wasm')) {
      assert.ok(answer.body.length < file.length * 0.6, 'the program is the smaller for it');
    }
  }
});
