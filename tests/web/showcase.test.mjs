// The web backend's showcase page (tests/web/showcase/) in headless Chromium: drawing, input, the
// stores and the page notifications, without the game's scenes in the way.
//   node --test showcase.test.mjs (playwright needs Node's fetch, so not --no-experimental-fetch,
//   which only the Emscripten programs run under Node need)
// Environment: VELMORA_WEB_SHOWCASE = the folder with its index.html (default
// ../../build/web/tests/web/showcase), CHROMIUM = the browser (default: chromium on PATH),
// VELMORA_WEB_ARTIFACTS = where screenshots go.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from './support/serve.mjs';
import {chromiumPath, launchArgs} from './support/browser.mjs';
import {progress, reportTests} from './support/progress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const app = process.env.VELMORA_WEB_SHOWCASE || path.join(here, '..', '..', 'build', 'web', 'tests', 'web', 'showcase');
const artifacts = process.env.VELMORA_WEB_ARTIFACTS || path.join(app, '..', '..', '..', 'test-output', 'web');

let server, browser;
reportTests('showcase');

before(async () => {
  fs.mkdirSync(artifacts, {recursive: true});
  server = await serve(app);
  progress('showcase: starting Chromium');
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A page of the build in a fresh context, with every console error and page error collected.
async function open(options = {}, query = '') {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, ...options});
  const page = await context.newPage();
  const errors = [], lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url + 'index.html' + query);
  await page.waitForFunction(() => window.velmora && window.velmora.started() && window.velmora.frames() > 5,
                             null, {timeout: 30000});
  return {context, page, errors, lines};
}

// RGBA of canvas pixels (canvas coordinates: origin top left).
function pixels(page, points) {
  return page.evaluate((pts) => {
    const c = document.getElementById('velmora-canvas').getContext('2d');
    return pts.map(([x, y]) => Array.from(c.getImageData(x, y, 1, 1).data));
  }, points);
}

function near(actual, expected, tolerance = 12) {
  return expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
}

test('the page loads without console errors and its frame loop runs', async () => {
  const {context, page, errors} = await open();
  const first = await page.evaluate(() => window.velmora.frames());
  await page.waitForTimeout(1000);
  const second = await page.evaluate(() => window.velmora.frames());
  // A loaded CI machine may draw slowly; a stopped loop draws nothing.
  assert.ok(second - first >= 5, `frames ran: ${first} then ${second}`);
  await page.waitForTimeout(300);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the showcase is drawn: sprites, masks, a line, a mesh, text and pictures', async () => {
  const {context, page, errors} = await open();
  // Pictures decode asynchronously: wait until the tomato has arrived.
  await page.waitForFunction(() => {
    const p = document.getElementById('velmora-canvas').getContext('2d').getImageData(640, 130, 1, 1).data;
    return !(p[0] === 10 && p[1] === 20 && p[2] === 30);
  }, null, {timeout: 10000});
  await page.screenshot({path: path.join(artifacts, 'showcase-1280x720.png')});
  const background = [10, 20, 30];
  const probes = [
    ['background', [5, 300], background],
    ['plain sprite', [208, 360], [230, 40, 40]],
    ['inside its mask', [640, 360], [40, 200, 60]],
    ['inside sprite beyond the mask', [748, 360], background],
    ['outside sprite under its mask', [1072, 360], background],
    ['outside sprite beyond the mask', [1198, 360], [50, 90, 230]],
    ['line', [640, 648], [250, 220, 30]],
    ['mesh', [1200, 690], [0, 230, 230]],
    ['below the mesh', [1200, 712], background],
  ];
  const got = await pixels(page, probes.map((p) => p[1]));
  probes.forEach(([what, , expected], i) => assert.ok(near(got[i], expected), `${what}: ${got[i]}`));
  // The title, in the web font: bright pixels where "Velmora" is written.
  const bright = await page.evaluate(() => {
    const d = document.getElementById('velmora-canvas').getContext('2d').getImageData(20, 12, 130, 32).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] > 200) ++n;
    return n;
  });
  assert.ok(bright > 150, `text drawn (${bright} bright pixels)`);
  const fontReady = await page.evaluate(() => document.fonts.check('bold 28px "fonts/DejaVuSans"'));
  assert.ok(fontReady, 'the packaged font is a web font');
  const colours = await page.evaluate(() => {
    const d = document.getElementById('velmora-canvas').getContext('2d').getImageData(0, 0, 1280, 720).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 16) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  });
  assert.ok(colours > 50, `the frame is not (nearly) uniform: ${colours} colours`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('pointer, keys, typed text, new tabs and visibility reach the game', async () => {
  const {context, page, errors, lines} = await open();
  const waitFor = async (line) => {
    for (let i = 0; i < 50 && !lines.includes(line); ++i) await page.waitForTimeout(50);
    assert.ok(lines.includes(line), `the game said "${line}"`);
  };
  // The red square: canvas (208, 360) on a 1280x720 page.
  await page.mouse.click(208, 360);
  await waitFor('velmora-web: clicked Plain');
  await page.waitForTimeout(100);
  const [clicked] = await pixels(page, [[208, 360]]);
  assert.ok(near(clicked, [250, 150, 20]), `the square turned orange: ${clicked}`);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  assert.equal(focused, 'velmora-text', 'the hidden text input has the keyboard');
  await page.keyboard.press('Space');
  await waitFor('velmora-web: key Space');
  await page.keyboard.press('ArrowLeft');
  await waitFor('velmora-web: key LeftArrow');
  await page.keyboard.type('hé');
  for (let i = 0; i < 50 && !lines.some((l) => l.startsWith('velmora-web: typed') && l.includes('é')); ++i)
    await page.waitForTimeout(50);
  const typed = lines.filter((l) => l.startsWith('velmora-web: typed ')).map((l) => l.slice(19)).join('');
  assert.equal(typed, ' hé', 'typed text arrives once, in order (the space came from the Space key)');
  // A paste from a phone's menu (no shortcut key) arrives as typed text.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'pasted');
    document.getElementById('velmora-text').dispatchEvent(
      new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
  });
  await waitFor('velmora-web: typed pasted');
  // Opening an address: a new tab.
  const opened = context.waitForEvent('page');
  await page.keyboard.press('u');
  const tab = await opened;
  assert.match(tab.url(), /index\.html\?opened=1$/);
  await tab.close();
  // A hidden page is paused, a visible one resumed.
  const visibility = (state) => page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', {value: s, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  await waitFor('velmora-web: paused');
  await visibility('visible');
  await waitFor('velmora-web: resumed');
  // A tap on a touch screen is a touch, not also a mouse click.
  await context.close();
  const touch = await open({hasTouch: true, isMobile: true, viewport: {width: 1280, height: 720}});
  await touch.page.touchscreen.tap(208, 360);
  for (let i = 0; i < 50 && !touch.lines.includes('velmora-web: clicked Plain'); ++i) await touch.page.waitForTimeout(50);
  await touch.page.waitForTimeout(200);
  assert.equal(touch.lines.filter((l) => l === 'velmora-web: clicked Plain').length, 1, 'one tap, one click');
  assert.deepEqual([...errors, ...touch.errors], []);
  await touch.context.close();
});

test('the canvas fills the window at the pixel ratio whatever its shape, phones either way up', async () => {
  const phone = {isMobile: true, hasTouch: true};
  for (const c of [
    {name: 'desktop 16:9', viewport: [1280, 720], ratio: 1, css: [0, 0, 1280, 720]},
    {name: 'desktop 4:3', viewport: [1024, 768], ratio: 1, css: [0, 0, 1024, 768]},
    {name: 'high density', viewport: [960, 540], ratio: 2, css: [0, 0, 960, 540]},
    {name: '21:9', viewport: [1600, 600], ratio: 1, css: [0, 0, 1600, 600]},
    {name: 'phone portrait', viewport: [390, 844], ratio: 3, css: [0, 0, 390, 844], ...phone},
    {name: 'phone landscape', viewport: [844, 390], ratio: 3, css: [0, 0, 844, 390], ...phone},
  ]) {
    const {viewport: [width, height], ratio, css, name, ...rest} = c;
    const {context, page, errors} = await open({viewport: {width, height}, deviceScaleFactor: ratio, ...rest});
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('velmora-canvas'), r = canvas.getBoundingClientRect();
      return {x: r.left, y: r.top, w: r.width, h: r.height, pw: canvas.width, ph: canvas.height};
    });
    const [x, y, w, h] = css;
    assert.ok(Math.abs(box.x - x) <= 1 && Math.abs(box.y - y) <= 1, `${name}: placed at ${box.x},${box.y}`);
    assert.ok(Math.abs(box.w - w) <= 1 && Math.abs(box.h - h) <= 1, `${name}: ${box.w}x${box.h} page pixels`);
    assert.ok(Math.abs(box.pw - w * ratio) <= 1 && Math.abs(box.ph - h * ratio) <= 1,
              `${name}: ${box.pw}x${box.ph} canvas pixels`);
    // The middle of the drawn area is the masked green square whatever the size.
    const [centre] = await pixels(page, [[Math.floor(box.pw / 2), Math.floor(box.ph / 2)]]);
    assert.ok(near(centre, [40, 200, 60]), `${name}: centre ${centre}`);
    if (name.startsWith('phone'))
      await page.screenshot({path: path.join(artifacts, `showcase-${name.replace(' ', '-')}.png`)});
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('settings and the data folder survive closing and reopening the page', async () => {
  const context = await browser.newContext({viewport: {width: 800, height: 600}});
  const launch = async () => {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.velmora.started() && window.velmora.storagePending() === 0,
                               null, {timeout: 30000});
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('velmora');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const store = request.result.transaction('files').objectStore('files');
        const get = store.get('device-id'), click = store.get('showcase/clicks/1.json');
        click.onsuccess = () => {
          const settings = JSON.parse(localStorage.getItem('velmora.settings') || '{}');
          const text = (r) => r ? new TextDecoder().decode(r.data).trim() : null;
          resolve({id: text(get.result), click: text(click.result), launches: settings['velmora-web.launches']});
        };
      };
    }));
    const line = lines.find((l) => l.startsWith('velmora-web: launch'));
    await page.close();
    return {...stored, line};
  };
  const first = await launch();
  assert.equal(first.launches, 1);
  assert.match(first.id || '', /^[0-9a-f]{32}$/);
  // A write made in a frame survives the tab closing at once after it.
  {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.velmora.started() && window.velmora.frames() > 5, null, {timeout: 30000});
    await page.mouse.click(40, 300);  // the red square on an 800x600 page (60 pixels a unit)
    for (let i = 0; i < 100 && !lines.includes('velmora-web: clicked Plain'); ++i) await page.waitForTimeout(10);
    assert.ok(lines.includes('velmora-web: clicked Plain'));
    await page.close();
  }
  const second = await launch();
  assert.equal(second.launches, 3, 'the settings store came back from localStorage');
  assert.equal(second.id, first.id, 'the device id came back from IndexedDB');
  assert.equal(second.line, `velmora-web: launch 3 on device ${first.id}`);
  assert.equal(second.click, '{"click":1}', 'the click written just before the tab closed is stored');
  await context.close();
});
