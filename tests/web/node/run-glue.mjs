// Runs the web glue test program (web-glue-test.js of a browser build) under Node against a
// loopback HTTP server: node --no-experimental-fetch run-glue.mjs <build>/tests/web/node/web-glue-test.js
import http from 'node:http';
import path from 'node:path';
import {createRequire} from 'node:module';
import {install} from './shims.mjs';

const program = process.argv[2];
if (!program) {
  console.error('usage: node --no-experimental-fetch run-glue.mjs web-glue-test.js');
  process.exit(2);
}

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => {
    const body = Buffer.concat(chunks);
    if (url.pathname === '/echo') {
      res.writeHead(200, {'Content-Type': 'application/json', 'X-Echo': 'yes'});
      res.end(JSON.stringify({
        method: req.method,
        contentType: req.headers['content-type'] || '',
        apiKey: req.headers['api-key'] || '',
        bodyHex: body.toString('hex'),
      }));
    } else if (url.pathname.startsWith('/status/')) {
      const status = Number(url.pathname.slice(8));
      res.writeHead(status, {'Content-Type': 'text/plain'});
      res.end(status === 503 ? 'unavailable' : 'ok');
    } else if (url.pathname === '/slow') {
      const timer = setTimeout(() => res.end('late'), Number(url.searchParams.get('ms') || 1000));
      res.on('close', () => clearTimeout(timer));
    } else {
      res.writeHead(404).end('not found');
    }
  });
});

server.listen(0, '127.0.0.1', () => {
  const url = `http://127.0.0.1:${server.address().port}`;
  const enableFetch = install();
  // The whole run is bounded: a test that never finishes fails instead of hanging CTest.
  setTimeout(() => {
    console.error('web glue test: no result after 60 s');
    process.exit(1);
  }, 60000).unref();
  process.argv = [process.argv[0], program, url];
  createRequire(import.meta.url)(path.resolve(program));
  enableFetch();
});
