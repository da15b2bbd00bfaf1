// The local platform server (velmora-platform) for the browser tests: serves the browser build
// from its own origin with a database in a temporary folder, and reads back what it stored.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Starts `serve`; resolves once it listens. `port` 0 picks a free one; pass a stopped server's
// port to bring it back at the same origin (the page's stored data belongs to its origin).
export async function startPlatform(server, webRoot, {db, port = 0} = {}) {
  const folder = db ? path.dirname(db) : fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-platform-'));
  db = db || path.join(folder, 'platform.db');
  const child = spawn(server, ['serve', '--host', '127.0.0.1', '--port', String(port), '--db', db, '--web-root', webRoot],
                      {stdio: ['ignore', 'pipe', 'pipe']});
  const log = [];
  child.stderr.on('data', (d) => log.push(String(d)));
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /velmora-platform listening on (http:\S+)/.exec(out);
      if (m) resolve(m[1]);
    });
    exited.then((code) => reject(new Error(`velmora-platform stopped (${code}): ${log.join('')}`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    db,
    log,
    stop: async () => {
      if (child.exitCode === null) child.kill('SIGTERM');
      await exited;
    },
    // Row counts of every table.
    tables: () => {
      const text = execFileSync(server, ['tables', '--db', db], {encoding: 'utf8'});
      const counts = {};
      for (const line of text.trim().split('\n').slice(1)) {
        const [name, rows] = line.trim().split(/\s+/);
        counts[name] = Number(rows);
      }
      return counts;
    },
    // A table as objects, column name to text (NULL: '').
    rows: (table) => parseCsv(execFileSync(server, ['export', '--db', db, '--table', table], {encoding: 'utf8'})),
  };
}

// RFC 4180, as the server's export writes it.
export function parseCsv(text) {
  const records = [];
  let record = [], field = '', quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { record.push(field); field = ''; }
    else if (c === '\r' && text[i + 1] === '\n') { record.push(field); records.push(record); record = []; field = ''; ++i; }
    else field += c;
  }
  if (field !== '' || record.length) { record.push(field); records.push(record); }
  const [header, ...body] = records;
  return body.map((r) => Object.fromEntries(header.map((name, i) => [name, r[i] ?? ''])));
}
