// Size and start-up of the browser build, each as a ratio against a minimal Emscripten page built
// in the same run with the same toolchain (the machines are shared and noisy; ratios travel).
//   node tests/web/measure/measure.mjs [WEB-ROOT]   (default build/web/web-root)
// Prints gzip sizes of .wasm + .js + .data, and the times from navigation to the first frame and to
// the game's first scene (the start menu) in headless Chromium (median of 5 loads each); both
// times are given against the minimal page's first frame.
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

function gzipSize(dir) {
  let total = 0;
  for (const name of fs.readdirSync(dir))
    if (/\.(wasm|js|data)$/.test(name)) total += zlib.gzipSync(fs.readFileSync(path.join(dir, name)), {level: 9}).length;
  return total;
}

async function firstFrame(browser, dir, probe) {
  const server = await serve(dir);
  const times = [];
  try {
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({viewport: {width: 1280, height: 720}});
      const page = await context.newPage();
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

const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                                                         {encoding: 'utf8'}).trim();
const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({executablePath: chromiumPath, args: root ? ['--no-sandbox'] : []});
try {
  const gameSize = gzipSize(webRoot), baseSize = gzipSize(baseline);
  const gameTime = await firstFrame(browser, webRoot, () => (window.velmora ? window.velmora.firstFrameTime() : 0));
  // -1: a page without the game's scenes (the backend's showcase).
  const sceneTime = await firstFrame(browser, webRoot, () => {
    if (!window.velmora || window.velmora.frames() === 0) return 0;
    return window.velmora.ask('velmora_web_first_scene_ms', 'number') === null ? -1 : window.velmora.firstSceneTime();
  });
  const baseTime = await firstFrame(browser, baseline, () => window.velmoraFirstFrame || 0);
  const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
  console.log(`gzip size (.wasm + .js + .data): game ${kb(gameSize)}, minimal page ${kb(baseSize)}, ` +
              `ratio ${(gameSize / baseSize).toFixed(1)}`);
  console.log(`navigation to first frame (median of 5): game ${gameTime.toFixed(0)} ms, minimal page ` +
              `${baseTime.toFixed(0)} ms, ratio ${(gameTime / baseTime).toFixed(2)}`);
  if (sceneTime >= 0)
    console.log(`navigation to the first scene loaded (median of 5): game ${sceneTime.toFixed(0)} ms, ` +
                `ratio ${(sceneTime / baseTime).toFixed(2)} against the minimal page's first frame`);
} finally {
  await browser.close();
  fs.rmSync(baseline, {recursive: true, force: true});
}
