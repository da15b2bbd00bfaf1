// The game in headless Chromium, served by the local platform server from its own origin, as
// `scripts/run.sh --web` serves it: start-up, the start menu on a desktop and a phone, a scripted
// level to the results with its rows in the server's database, and rows that outlive a closed tab.
//   node --test game.test.mjs
// Environment: VELMORA_WEB_APP = the folder with the game's index.html (default
// ../../build/web/web-root), VELMORA_PLATFORM_SERVER = the velmora-platform executable,
// CHROMIUM = the browser, VELMORA_WEB_ARTIFACTS = where screenshots go, VELMORA_WEB_SCRIPT = the
// play script of the scripted level (default: resources/scripts/ of the source tree).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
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
const artifacts = process.env.VELMORA_WEB_ARTIFACTS || path.join(app, '..', 'test-output', 'web');
const query = '?m=165&r=110&pid=abc';
const PLAY = 'Start Menu/Main Menu/Home/Play Button';
const LEVEL_1 = 'Start Menu/Main Menu/Level Selection/Level Grid/Level Button 1';
const FILM_CLOSE = 'Start Menu/Video Player/Close Button';
// Until the films are packaged (their manifest is written with them), the onboarding film the
// play button opens is missing: the page logs that, and nothing else may go wrong.
const filmsPackaged = fs.existsSync(path.join(source, 'resources', 'streaming', 'manifest.json'));
const missingFilm = (line) => !filmsPackaged &&
  (/^VideoPlayer: cannot play the film streaming\//.test(line) ||
   /^Failed to load resource: the server responded with a status of 404/.test(line));
const STRIP = 'Kitchen Canvas/In-game GUI/NavigationBar/NavigationScrollRect/Scrollbar';
const TURN_BUTTON = 'Turn Phone Canvas/Turn Phone Panel/Full Screen Button';

// The demo script that plays a level well, as the desktop's scripted play runs it.
function levelScript() {
  if (process.env.VELMORA_WEB_SCRIPT) return process.env.VELMORA_WEB_SCRIPT;
  const folder = path.join(source, 'resources', 'scripts');
  const names = fs.existsSync(folder) ? fs.readdirSync(folder).filter((n) => n.endsWith('.json')).sort() : [];
  const good = names.find((n) => /good|well/i.test(n)) || names[0];
  return good ? path.join(folder, good) : null;
}

let browser;
reportTests('game');

before(async () => {
  fs.mkdirSync(artifacts, {recursive: true});
  progress('game: starting Chromium');
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
});

after(async () => {
  await browser?.close();
});

// The game's page in `context`, its console collected, once the start menu is up.
async function openGame(context, url, address = query) {
  const page = await context.newPage();
  const errors = [], lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    // The steps of a play script, as the game starts them.
    if (/^Scripted play: step \d+/.test(m.text())) progress(`game: ${m.text()}`);
    if (m.type() === 'error' && !missingFilm(m.text())) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  // The packaged settings ask for a sign-in; these pages play as a study run by pid alone does.
  address += (address.includes('?') ? '&' : '?') + 'signin=none';
  progress(`game: opening ${url}/index.html${address}`);
  await page.goto(url + '/index.html' + address);
  await page.waitForFunction(() => window.velmora && window.velmora.scene() === 'StartMenuScene' &&
                                   window.velmora.frames() > 5, null, {timeout: 60000});
  return {page, errors, lines};
}

// A real click (or tap) at a button once it is there and has stopped moving.
async function press(page, objectPath, {tap = false} = {}) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    const at = await page.evaluate((p) => window.velmora.locate(p), objectPath);
    if (!at.problem && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
      if (tap) await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
      return;
    }
    last = at.problem ? null : at;
    await page.waitForTimeout(50);
  }
  assert.fail(`"${objectPath}" could not be pressed: ${JSON.stringify(await page.evaluate((p) => window.velmora.locate(p), objectPath))}`);
}

// The play button, before a first game, opens the module's onboarding film over the levels: a
// player closes it (it fades out in 0.3 s).
async function playToLevels(page, {tap = false} = {}) {
  await press(page, PLAY, {tap});
  await page.waitForTimeout(100);
  const close = await page.evaluate((p) => window.velmora.locate(p), FILM_CLOSE);
  if (!close.problem) {
    await press(page, FILM_CLOSE, {tap});
    await page.waitForTimeout(500);
  }
}

// RGB of page pixels, read from the canvas.
function pixels(page, points) {
  return page.evaluate((pts) => {
    const canvas = document.getElementById('velmora-canvas'), r = canvas.getBoundingClientRect();
    const c = canvas.getContext('2d');
    return pts.map(([x, y]) => Array.from(c.getImageData(Math.round((x - r.left) * canvas.width / r.width),
                                                         Math.round((y - r.top) * canvas.height / r.height), 1, 1).data).slice(0, 3));
  }, points);
}

// How many colours the canvas shows in a rectangle of page pixels.
function colourCount(page, {x0, y0, x1, y1}) {
  return page.evaluate((r) => {
    const canvas = document.getElementById('velmora-canvas'), box = canvas.getBoundingClientRect();
    const sx = canvas.width / box.width, sy = canvas.height / box.height;
    const left = Math.round((r.x0 - box.left) * sx), top = Math.round((r.y0 - box.top) * sy);
    const w = Math.max(1, Math.round((r.x1 - r.x0) * sx)), h = Math.max(1, Math.round((r.y1 - r.y0) * sy));
    const d = canvas.getContext('2d').getImageData(left, top, w, h).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, {x0, y0, x1, y1});
}

// Every research row the server holds, by idempotency key (a key twice is a row stored twice).
function storedKeys(platform) {
  const keys = [];
  const counts = platform.tables();
  for (const table of Object.keys(counts)) {
    if (counts[table] === 0) continue;
    const rows = platform.rows(table);
    // Research tables: their rows carry their key (the key table itself lists each key once).
    if (rows.length && 'idempotency_key' in rows[0] && 'extra_data' in rows[0])
      for (const row of rows) if (row.idempotency_key) keys.push(row.idempotency_key);
  }
  return keys;
}

// The idempotency keys of the rows in the page's outbox files (IndexedDB), i.e. not yet accepted.
function outboxKeys(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('velmora');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const keys = [];
      const cursor = request.result.transaction('files').objectStore('files').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return resolve(keys);
        if (/\/outbox\/(?:[^/]+\/)?\d+\.rows$/.test(String(at.key)) && at.value.data)
          for (const line of new TextDecoder().decode(at.value.data).split('\n'))
            // Lines starting with '#' are a row file's header and commit lines.
            if (line.trim() && !line.startsWith('#')) keys.push(JSON.parse(line).key);
        at.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }));
}

test('the start menu is drawn without console errors, on a desktop and on a phone', async () => {
  const platform = await startPlatform(server, app);
  try {
    for (const c of [
      {name: 'desktop-1280x720', options: {viewport: {width: 1280, height: 720}}},
      {name: 'phone-390x844', tap: true,
       options: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
    ]) {
      progress(`game: the start menu on ${c.name}`);
      const context = await browser.newContext(c.options);
      const {page, errors, lines} = await openGame(context, platform.url);
      assert.ok(lines.includes('velmora-web: started "StartMenuScene"'), c.name);
      assert.ok(lines.includes('Launch parameter pid = "abc"'), `${c.name}: the launch parameters come from the page's address`);
      // Pictures decode asynchronously and the menu slides in: let it settle.
      await page.waitForTimeout(1500);
      await page.screenshot({path: path.join(artifacts, `start-menu-${c.name}.png`)});
      const play = await page.evaluate((p) => window.velmora.locate(p), PLAY);
      assert.ok(!play.problem, `${c.name}: ${play.problem}`);
      let box = await page.evaluate(() => {
        const r = document.getElementById('velmora-canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, w: r.width, h: r.height};
      });
      const [button, background, floor] = await pixels(page, [
        [play.x - box.w * 0.1, play.y],  // inside the button, clear of its label
        [box.x + box.w * 0.02, box.y + box.h * 0.45],
        [box.x + box.w / 2, box.y + box.h * 0.95],
      ]);
      const near = (a, b, t = 30) => a.every((v, i) => Math.abs(v - b[i]) <= t);
      assert.ok(near(button, [5, 112, 125]), `${c.name}: the Play button is teal: ${button}`);
      assert.ok(background[1] > 220 && background[2] > 220, `${c.name}: a light background: ${background}`);
      assert.ok(near(floor, [125, 178, 185]), `${c.name}: the worktop below: ${floor}`);
      const colours = await page.evaluate(() => {
        const canvas = document.getElementById('velmora-canvas');
        const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const seen = new Set();
        for (let i = 0; i < d.length; i += 64) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return seen.size;
      });
      assert.ok(colours > 50, `${c.name}: the menu is drawn, not a flat frame (${colours} colours)`);
      // The player's own input reaches the menu: Play opens the level selection.
      progress(`game: into the kitchen on ${c.name}`);
      await playToLevels(page, {tap: c.tap});
      await press(page, LEVEL_1, {tap: c.tap});
      await page.waitForFunction(() => window.velmora.scene() === 'MainScene 1', null, {timeout: 20000});
      await page.waitForTimeout(1500);
      await page.screenshot({path: path.join(artifacts, `kitchen-${c.name}.png`)});
      if (c.tap) {
        // Held upright, the kitchen asks for the phone to be turned; turned, it is played.
        const turn = await page.evaluate((p) => window.velmora.locate(p), TURN_BUTTON);
        assert.ok(!turn.problem, `${c.name}: the turn-your-phone button: ${turn.problem}`);
        await page.setViewportSize({width: 844, height: 390});
        await page.waitForTimeout(1000);
        await page.screenshot({path: path.join(artifacts, `kitchen-${c.name}-turned.png`)});
        const gone = await page.evaluate((p) => window.velmora.locate(p), TURN_BUTTON);
        assert.ok(gone.problem, `${c.name}: turned sideways, the request to turn goes`);
        box = await page.evaluate(() => {
          const r = document.getElementById('velmora-canvas').getBoundingClientRect();
          return {x: r.left, y: r.top, w: r.width, h: r.height};
        });
        assert.deepEqual([box.w, box.h], [844, 390], `${c.name}: the canvas fills the turned window`);
      }
      // The navigation strip is a picture of the kitchen (drawn into a texture and read back in
      // the kitchen's first frame), not an empty rectangle in its background colour.
      const strip = await page.evaluate((p) => window.velmora.locate(p), STRIP);
      assert.ok(!strip.problem, `${c.name}: the strip: ${strip.problem}`);
      const stripColours = await colourCount(page, {x0: strip.x - box.w * 0.12, x1: strip.x + box.w * 0.12,
                                                    y0: strip.y - box.h * 0.03, y1: strip.y + box.h * 0.03});
      assert.ok(stripColours > 40, `${c.name}: the navigation strip shows the kitchen (${stripColours} colours)`);
      assert.deepEqual(errors, [], c.name);
      await context.close();
    }
  } finally {
    await platform.stop();
  }
});

const script = levelScript();
test('the page plays sound after the first tap and the group gains follow the sliders', async () => {
  const platform = await startPlatform(server, app);
  try {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    const {page, errors} = await openGame(context, platform.url);
    assert.ok(await page.evaluate(() => typeof window.velmoraAudio === 'object'), 'the page has Web Audio');
    // Browsers hold a page's sound until a gesture: the first tap (here on the options button,
    // which opens the panel with the sliders) starts it.
    await press(page, 'Start Menu/Options/Options Button');
    await page.waitForFunction(() => window.velmoraAudio.state() === 'running', null, {timeout: 10000});
    // The stored default 0.5 on both sliders: 25 * log10(0.5) dB on every group, and the menu
    // snapshot's -6 dB more on the kitchen's music.
    const level = (v) => Math.pow(10, 25 * Math.log10(v) / 20);
    const near = (a, b) => Math.abs(a - b) < 0.01;
    // The snapshot moves over 0.3 s of frames: wait for it to settle.
    await page.waitForFunction((want) => Math.abs(window.velmoraAudio.gains().music - want) < 0.001,
                               level(0.5) * Math.pow(10, -6 / 20), {timeout: 10000}).catch(() => {});
    let gains = await page.evaluate(() => window.velmoraAudio.gains());
    assert.ok(near(gains.menu_music, level(0.5)) && near(gains.sfx, level(0.5)) && near(gains.ui, level(0.5)),
              JSON.stringify(gains));
    assert.ok(near(gains.music, level(0.5) * Math.pow(10, -6 / 20)), JSON.stringify(gains));
    await press(page, 'Start Menu/Options/Options Panel/Main Page/Audio Button');
    const page_ = 'Start Menu/Options/Options Panel/Audio Page';
    await page.waitForFunction((p) => !window.velmora.locate(p + '/Music Slider').problem, page_, {timeout: 5000});
    assert.equal(await page.evaluate((p) => window.velmora.setSlider(p + '/Music Slider', 0.1), page_), '');
    assert.equal(await page.evaluate((p) => window.velmora.setSlider(p + '/SFX Slider', 1), page_), '');
    await page.waitForFunction((want) => Math.abs(window.velmoraAudio.gains().menu_music - want) < 0.001,
                               level(0.1), {timeout: 5000});
    gains = await page.evaluate(() => window.velmoraAudio.gains());
    assert.ok(near(gains.sfx, 1) && near(gains.ui, 1), JSON.stringify(gains));
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await platform.stop();
  }
});

test('a scripted level plays through to the results and its rows are in the database', {skip: script ? false : 'no play script in resources/scripts'}, async () => {
  const platform = await startPlatform(server, app);
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  try {
    // The demo scripts play the first module's first level, as the desktop's scripted play does.
    const {page, errors} = await openGame(context, platform.url, '?pid=abc');
    const started = await page.evaluate((text) => window.velmora.play(text), fs.readFileSync(script, 'utf8'));
    assert.equal(started, '', 'the script starts');
    await page.waitForFunction(() => window.velmora.scriptResult() !== null, null, {timeout: 240000, polling: 250});
    const summary = await page.evaluate(() => window.velmora.scriptResult());
    progress(`game: the script ended (${summary.result}), ${summary.rowsConfirmed} of ${summary.rowsSaved} rows confirmed`);
    await page.screenshot({path: path.join(artifacts, 'results-1280x720.png')});
    assert.equal(summary.result, 'completed', summary.failure);
    assert.ok(summary.rowsSaved > 0);
    assert.equal(summary.rowsConfirmed, summary.rowsSaved, 'every row the game saved was confirmed');
    const scenes = await page.evaluate(() => window.velmora.scenes());
    assert.ok(scenes.includes('EndScene'), `the results are shown: ${scenes}`);
    assert.ok(summary.levels[0].completion > 0.5, `a level played well: completion ${summary.levels[0].completion}`);
    const keys = storedKeys(platform);
    assert.equal(keys.length, summary.rowsSaved, 'the database holds the rows the game saved');
    assert.equal(new Set(keys).size, keys.length, 'each of them once');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await platform.stop();
  }
});

test('rows made while the server is down reach it once the page is reopened, none twice', async () => {
  let platform = await startPlatform(server, app);
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  try {
    const first = await openGame(context, platform.url);
    const {page} = first;
    // The start menu's own row has arrived: the outbox is empty.
    await page.waitForFunction(() => window.velmora.outboxPending() === 0, null, {timeout: 20000});
    const before = storedKeys(platform);
    assert.ok(before.length > 0, 'the menu saved a row');

    progress('game: server stopped; into the kitchen with no server');
    await platform.stop();
    await playToLevels(page);
    await press(page, LEVEL_1);
    await page.waitForFunction(() => window.velmora.scene() === 'MainScene 1', null, {timeout: 20000});
    // Mid-level, with rows waiting and the data folder written through to IndexedDB: close the tab.
    await page.waitForFunction(() => window.velmora.outboxPending() > 0 && window.velmora.storagePending() === 0,
                               null, {timeout: 20000});
    const waiting = await outboxKeys(page);
    assert.ok(waiting.length > 0, 'rows wait in the outbox');
    progress(`game: tab closed with ${waiting.length} rows waiting; server back, page reopened`);
    await page.close({runBeforeUnload: true});

    platform = await startPlatform(server, app, {db: platform.db, port: platform.port});
    const second = await openGame(context, platform.url);
    await second.page.waitForFunction(() => window.velmora.outboxPending() === 0, null, {timeout: 60000});
    const after = storedKeys(platform);
    for (const key of waiting) assert.equal(after.filter((k) => k === key).length, 1, `row ${key} stored once`);
    assert.equal(new Set(after).size, after.length, 'no row is stored twice');
    assert.deepEqual(await outboxKeys(second.page), [], 'the outbox is empty');
    // The tab closed while the server was away: its failed requests are no console errors.
    assert.deepEqual(second.errors, []);
  } finally {
    await context.close();
    await platform.stop();
  }
});
