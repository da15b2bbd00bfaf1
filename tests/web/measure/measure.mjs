// Size, start-up and frame time of the browser build, each against a minimal Emscripten page
// built in the same run with the same toolchain (the machines are shared and noisy; ratios travel).
//   node tests/web/measure/measure.mjs [WEB-ROOT]   (default build/web/web-root)
// Prints
//   - the gzip sizes of everything the page can fetch (.wasm + .js + .data), and of what it
//     fetched before its first scene showed (the page's own network entries up to that moment,
//     each file gzipped as a server would send it), against the target of 1.5 MiB;
//   - the times from navigation to the first frame and to the first scene (median of 5 loads);
//   - frame times under 4x CPU throttling (DevTools' Emulation.setCPUThrottlingRate, a phone-class
//     CPU) of the start menu and the kitchen at 1280x720 and 390x844: each animation frame's work
//     (update and draw, and the canvas's raster forced at its end by a one-pixel read, since
//     Chromium would otherwise raster after the callback), 50th and 95th percentile, and frames a
//     second, against the minimal page's frame at the same size.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';
import {serve} from '../support/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const {chromium} = createRequire(path.join(here, '..', 'package.json'))('playwright-core');
const webRoot = path.resolve(process.argv[2] || path.join(here, '..', '..', '..', 'build', 'web', 'web-root'));
if (!fs.existsSync(path.join(webRoot, 'index.html'))) {
  console.error(`measure: no browser build in ${webRoot} (scripts/build-web.sh makes it)`);
  process.exit(2);
}

const baseline = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-minimal-'));
const env = {...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs:/usr/lib/nodejs'};
if (!env.EM_CACHE) {
  // Debian's packaged cache is read-only; the browser build keeps a writable copy.
  const cache = path.join(here, '..', '..', '..', 'build', 'emcache');
  if (fs.existsSync(cache)) env.EM_CACHE = cache;
}
execFileSync('emcc', ['-O3', '-s', 'MINIFY_HTML=0', path.join(here, 'minimal.c'), '-o', path.join(baseline, 'index.html')],
             {env, stdio: 'inherit'});

const gzipped = new Map();
function gzipOf(file) {
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), {level: 9}).length);
  return gzipped.get(file);
}

function gzipSize(dir) {
  let total = 0;
  for (const name of fs.readdirSync(dir))
    if (/\.(wasm|js|data)$/.test(name)) total += gzipOf(path.join(dir, name));
  return total;
}

const PLAY = 'Start Menu/Main Menu/Home/Play Button';
const LEVEL_1 = 'Start Menu/Main Menu/Level Selection/Level Grid/Level Button 1';
const FILM_CLOSE = 'Start Menu/Video Player/Close Button';
// The start menu straight away, as a study run by pid alone opens it.
const MENU_ADDRESS = '?m=165&r=110&pid=abc&signin=none';

// Times each animation frame's callback, with the raster of the page's canvases forced at its
// end (a one-pixel read), in window.velmoraFrameTimes.
function frameTimer() {
  const raf = window.requestAnimationFrame.bind(window);
  window.velmoraFrameTimes = [];
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    const canvas = document.getElementById('velmora-canvas') || document.getElementById('velmora-minimal');
    if (canvas && canvas.width > 0) canvas.getContext('2d').getImageData(0, 0, 1, 1);
    window.velmoraFrameTimes.push(performance.now() - start);
  });
}

async function newPage(browser, viewport, {timed = false} = {}) {
  const context = await browser.newContext({viewport});
  if (timed) await context.addInitScript(frameTimer);
  const page = await context.newPage();
  return {context, page};
}

async function firstFrame(browser, dir, probe) {
  const server = await serve(dir);
  const times = [];
  try {
    for (let i = 0; i < 5; ++i) {
      const {context, page} = await newPage(browser, {width: 1280, height: 720});
      await page.goto(server.url + 'index.html');
      await page.waitForFunction(probe, null, {timeout: 60000});
      times.push(await page.evaluate(probe));
      await context.close();
    }
  } finally {
    await server.close();
  }
  times.sort((a, b) => a - b);
  return times[2];
}

// What the page fetched before its first scene was loaded: the page's network entries (the
// document and every resource) that ended by then, in raw bytes and gzipped.
async function fetchedBeforeFirstScene(browser, dir) {
  const server = await serve(dir);
  try {
    const {context, page} = await newPage(browser, {width: 390, height: 844});
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.velmora && window.velmora.firstSceneTime() > 0, null, {timeout: 60000});
    const entries = await page.evaluate(() => {
      const shown = window.velmora.firstSceneTime();
      return [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.responseEnd <= shown)
        .map((e) => ({name: new URL(e.name).pathname, bytes: e.encodedBodySize}));
    });
    await context.close();
    let raw = 0, gzip = 0;
    const names = [];
    for (const e of entries) {
      const file = path.join(dir, decodeURIComponent(e.name));
      if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) continue;
      raw += fs.statSync(file).size;
      gzip += gzipOf(file);
      names.push(path.basename(file));
    }
    return {raw, gzip, names};
  } finally {
    await server.close();
  }
}

// A real click at a button once it is there and has stopped moving.
async function press(page, objectPath) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    const at = await page.evaluate((p) => window.velmora.locate(p), objectPath);
    if (!at.problem && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
      await page.mouse.click(at.x, at.y);
      return;
    }
    last = at.problem ? null : at;
    await page.waitForTimeout(100);
  }
  throw new Error(`measure: cannot press ${objectPath}`);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

// Frame times over `seconds` with the CPU slowed `rate` times.
async function framesUnderThrottling(context, page, {rate = 4, seconds = 4} = {}) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  await page.waitForTimeout(500);
  await page.evaluate(() => { window.velmoraFrameTimes = []; });
  await page.waitForTimeout(seconds * 1000);
  const times = await page.evaluate(() => window.velmoraFrameTimes.slice());
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  times.sort((a, b) => a - b);
  return {p50: percentile(times, 0.5), p95: percentile(times, 0.95), fps: times.length / seconds};
}

async function frameTimes(browser, gameServer, baseServer, viewport) {
  const rows = [];
  {
    const {context, page} = await newPage(browser, viewport, {timed: true});
    await page.goto(baseServer.url + 'index.html');
    await page.waitForFunction(() => window.velmoraFirstFrame > 0, null, {timeout: 60000});
    await page.waitForTimeout(1000);
    rows.push({what: 'minimal page', ...(await framesUnderThrottling(context, page))});
    await context.close();
  }
  const {context, page} = await newPage(browser, viewport, {timed: true});
  try {
    await page.goto(gameServer.url + 'index.html' + MENU_ADDRESS);
    await page.waitForFunction(() => window.velmora && window.velmora.scene() === 'StartMenuScene' &&
                                     window.velmora.frames() > 5, null, {timeout: 60000});
    await page.waitForTimeout(2000);  // pictures decode, the menu slides in
    rows.push({what: 'start menu', ...(await framesUnderThrottling(context, page))});
    await press(page, PLAY);
    // Before a first game the module's onboarding film opens over the levels: closed as a player would.
    await page.waitForTimeout(100);
    if (!(await page.evaluate((p) => window.velmora.locate(p), FILM_CLOSE)).problem) {
      await press(page, FILM_CLOSE);
      await page.waitForTimeout(500);
    }
    await press(page, LEVEL_1);
    await page.waitForFunction(() => window.velmora.scene() === 'MainScene 1', null, {timeout: 30000});
    await page.waitForTimeout(2000);
    rows.push({what: 'kitchen', ...(await framesUnderThrottling(context, page))});
  } finally {
    await context.close();
  }
  return rows;
}

const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                                                         {encoding: 'utf8'}).trim();
const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({executablePath: chromiumPath, args: root ? ['--no-sandbox'] : []});
try {
  const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
  const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MiB';
  const gameSize = gzipSize(webRoot), baseSize = gzipSize(baseline);
  console.log(`gzip size of everything (.wasm + .js + .data): game ${kb(gameSize)}, minimal page ${kb(baseSize)}, ` +
              `ratio ${(gameSize / baseSize).toFixed(1)}`);
  const before = await fetchedBeforeFirstScene(browser, webRoot);
  console.log(`fetched before the first scene showed (${before.names.join(', ')}): ${mb(before.raw)} raw, ` +
              `${mb(before.gzip)} gzip (target 1.50 MiB), ratio ${(before.gzip / baseSize).toFixed(1)} to the minimal page`);

  const gameTime = await firstFrame(browser, webRoot, () => (window.velmora ? window.velmora.firstFrameTime() : 0));
  // -1: a page without the game's scenes (the backend's showcase).
  const sceneTime = await firstFrame(browser, webRoot, () => {
    if (!window.velmora || window.velmora.frames() === 0) return 0;
    return window.velmora.ask('velmora_web_first_scene_ms', 'number') === null ? -1 : window.velmora.firstSceneTime();
  });
  const baseTime = await firstFrame(browser, baseline, () => window.velmoraFirstFrame || 0);
  console.log(`navigation to first frame (median of 5): game ${gameTime.toFixed(0)} ms, minimal page ` +
              `${baseTime.toFixed(0)} ms, ratio ${(gameTime / baseTime).toFixed(2)}`);
  if (sceneTime >= 0)
    console.log(`navigation to the first scene loaded (median of 5): game ${sceneTime.toFixed(0)} ms, ` +
                `ratio ${(sceneTime / baseTime).toFixed(2)} against the minimal page's first frame`);

  const gameServer = await serve(webRoot), baseServer = await serve(baseline);
  try {
    for (const viewport of [{width: 1280, height: 720}, {width: 390, height: 844}]) {
      const rows = await frameTimes(browser, gameServer, baseServer, viewport);
      const base = rows[0];
      for (const r of rows)
        console.log(`frame under 4x CPU throttling at ${viewport.width}x${viewport.height}, ${r.what}: ` +
                    `p50 ${r.p50.toFixed(2)} ms, p95 ${r.p95.toFixed(2)} ms (target 8 ms), ${r.fps.toFixed(0)} frames/s` +
                    (r === base ? '' : `, p95 ratio ${(r.p95 / base.p95).toFixed(1)} to the minimal page`));
    }
  } finally {
    await gameServer.close();
    await baseServer.close();
  }
} finally {
  await browser.close();
  fs.rmSync(baseline, {recursive: true, force: true});
}
