// The game's two packages in headless Chromium, served by the local platform server: the page
// shows its first scene from the small preloaded package (index.data) and fetches the rest
// (resources.data) after that; every first scene the page can ask for starts, those outside the
// preloaded package once the rest is there; and a scene change waits for a slow rest.
//   node --test packages.test.mjs
// Environment: VELMORA_WEB_APP = the folder with the game's index.html (default
// ../../build/web/web-root), VELMORA_PLATFORM_SERVER = the velmora-platform executable,
// CHROMIUM = the browser.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {chromiumPath, launchArgs} from './support/browser.mjs';
import {startPlatform} from './support/platform.mjs';
import {progress, reportTests} from './support/progress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '..', '..');
const app = process.env.VELMORA_WEB_APP || path.join(source, 'build', 'web', 'web-root');
const server = process.env.VELMORA_PLATFORM_SERVER || path.join(source, 'build', 'desktop', 'platform_server', 'velmora-platform');

let browser, platform;
reportTests('packages');

before(async () => {
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
  platform = await startPlatform(server, app);
});

after(async () => {
  await browser?.close();
  await platform?.stop();
});

// Opens the page at `address` with its requests and console collected; `hold` delays the later
// package's data by that many milliseconds (a slow phone connection).
async function open(address, {hold = 0} = {}) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const page = await context.newPage();
  const requests = [], errors = [];
  page.on('request', (r) => requests.push({url: new URL(r.url()).pathname, at: Date.now()}));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  let released = 0;
  if (hold > 0) {
    await page.route('**/resources.data', async (route) => {
      await new Promise((resolve) => setTimeout(resolve, hold));
      released = Date.now();
      await route.continue();
    });
  }
  progress(`packages: opening ${address || 'the default page'}`);
  await page.goto(platform.url + '/index.html' + address);
  return {context, page, requests, errors, released: () => released};
}

// The later package's first request, as a time on this side (null when not asked for).
const laterAsked = (requests) => requests.find((r) => r.url.endsWith('/resources.data'))?.at ?? null;

test('every first scene starts; the sign-in screens show before the rest is fetched', async () => {
  for (const c of [
    {address: '', scene: 'SignInScene', preloaded: true},
    {address: '?signin=anon', scene: 'StartMenuScene', preloaded: true},
    {address: '?m=165&r=110&pid=abc&signin=none', scene: 'StartMenuScene', preloaded: false},
    {address: '?scene=Gallery&signin=none', scene: 'Gallery', preloaded: false},
  ]) {
    const {context, page, requests, errors} = await open(c.address);
    try {
      let firstSceneSeen = 0;
      if (c.preloaded) {
        // The first scene shows from the preloaded package alone.
        await page.waitForFunction(() => window.velmora && window.velmora.firstSceneTime() > 0, null, {timeout: 60000});
        firstSceneSeen = Date.now();
        const asked = laterAsked(requests);
        assert.ok(asked === null || asked >= firstSceneSeen - 1000,
                  `${c.address}: resources.data was asked for before the first scene showed`);
      }
      await page.waitForFunction((s) => window.velmora && window.velmora.scene() === s && window.velmora.frames() > 5,
                                 c.scene, {timeout: 60000});
      await page.waitForFunction(() => window.velmora.ask('velmora_web_later_resources_ready', 'number') === 1,
                                 null, {timeout: 60000});
      assert.ok(laterAsked(requests) !== null, `${c.address}: the rest is fetched`);
      assert.equal(requests.filter((r) => r.url.endsWith('/resources.data')).length, 1, `${c.address}: fetched once`);
      assert.ok(!requests.some((r) => r.url.includes('/streaming/')), `${c.address}: no film is fetched`);
      await page.waitForTimeout(500);
      assert.deepEqual(errors, [], `${c.address}: console errors`);
    } finally {
      await context.close();
    }
  }
});

test('a scene change waits for a slow rest: the start menu comes after it, whole', async () => {
  const hold = 4000;
  const {context, page, errors, released} = await open('?signin=anon', {hold});
  try {
    await page.waitForFunction(() => window.velmora && window.velmora.firstSceneTime() > 0, null, {timeout: 60000});
    await page.waitForFunction(() => window.velmora.scene() === 'StartMenuScene' && window.velmora.frames() > 5,
                               null, {timeout: 60000});
    const shown = Date.now();
    assert.ok(released() > 0 && shown >= released(), 'the start menu waited for the rest');
    // Its pictures are there: the raw chicken on the worktop, not a missing picture's magenta
    // nor the background of one never loaded.
    await page.waitForTimeout(1000);
    const pixel = await page.evaluate(() => {
      const c = document.getElementById('velmora-canvas');
      const d = c.getContext('2d').getImageData(c.width * 0.109, c.height * 0.8, 1, 1).data;
      return [d[0], d[1], d[2]];
    });
    assert.ok(pixel[0] > 200 && pixel[1] > 140 && pixel[1] < 215 && pixel[2] > 130 && pixel[2] < 205,
              `the chicken is drawn: ${pixel}`);
    assert.deepEqual(errors, [], 'console errors');
  } finally {
    await context.close();
  }
});
