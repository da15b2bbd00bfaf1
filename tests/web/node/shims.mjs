// Stand-ins for the browser's fetch, Headers and localStorage under Node (run with
// --no-experimental-fetch, which Emscripten's Node loader needs, so Node has no fetch of its own).
import http from 'node:http';

const TOKEN = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/;

export class Headers {
  constructor() { this.list = []; }
  append(name, value) {
    // As browsers do: a name that is not a token, or a value with CR, LF or NUL, is refused.
    if (!TOKEN.test(name)) throw new TypeError(`Invalid header name: "${name}"`);
    if (/[\r\n\0]/.test(value)) throw new TypeError(`Invalid header value for "${name}"`);
    this.list.push([name.toLowerCase(), String(value)]);
  }
  forEach(callback) { for (const [name, value] of this.list) callback(value, name, this); }
}

export function fetch(url, init = {}) {
  return new Promise((resolve, reject) => {
    const signal = init.signal;
    if (signal && signal.aborted) {
      reject(new DOMException('The operation was aborted.', 'AbortError'));
      return;
    }
    const headers = {};
    if (init.headers) init.headers.forEach((value, name) => { headers[name] = value; });
    const request = http.request(url, {method: init.method || 'GET', headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('error', reject);
      response.on('end', () => {
        const answer = new Headers();
        for (const [name, value] of Object.entries(response.headers))
          answer.append(name, Array.isArray(value) ? value.join(', ') : value);
        const data = Buffer.concat(chunks);
        resolve({
          status: response.statusCode,
          headers: answer,
          arrayBuffer: () => Promise.resolve(data.buffer.slice(data.byteOffset, data.byteOffset + data.length)),
        });
      });
    });
    request.on('error', (e) => reject(new TypeError('Failed to fetch: ' + e.message)));
    if (signal) signal.addEventListener('abort', () => {
      request.destroy();
      reject(new DOMException('The operation was aborted.', 'AbortError'));
    });
    if (init.body) request.write(Buffer.from(init.body));
    request.end();
  });
}

// localStorage with an optional quota (characters of keys and values), like a full browser store.
export class Storage {
  constructor() { this.items = new Map(); this.quota = 0; }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    value = String(value);
    if (this.quota > 0) {
      let used = key.length + value.length;
      for (const [k, v] of this.items) if (k !== key) used += k.length + v.length;
      if (used > this.quota) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    this.items.set(key, value);
  }
  removeItem(key) { this.items.delete(key); }
  // How many items have a key starting with `prefix` and hold `value`.
  keysWith(prefix, value) {
    return [...this.items].filter(([k, v]) => k.startsWith(prefix) && v === value).length;
  }
}

export function install() {
  globalThis.Headers = Headers;
  // The hosting page's address, as a browser has it.
  globalThis.location = {href: 'http://127.0.0.1/velmora/index.html?m=165&r=110&pid=abc'};
  globalThis.localStorage = new Storage();
  // Set after Emscripten's loader has started: it must not see a fetch while it loads the wasm.
  return () => { globalThis.fetch = fetch; };
}
