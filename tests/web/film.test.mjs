// The browser's film player on the showcase's film page (?film=quadrants.mp4, the video tests'
// film: 2 s, quadrants that change colour at 1 s, a 440 Hz tone) in headless Chromium: the film
// is fetched from the streaming folder beside the page, its time advances, its picture is drawn
// in the canvas and its sound goes through the mixer.
// Environment: as showcase.test.mjs.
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
reportTests('film');

before(async () => {
  fs.mkdirSync(artifacts, {recursive: true});
  server = await serve(app);
  progress('film: starting Chromium');
  // Chromium's own autoplay rule (sound only after a gesture) stays in force.
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const film = () => window.velmoraVideo && window.velmoraVideo.films()[0];

function near(actual, expected, tolerance = 40) {
  return expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
}

test('a film plays after a click: its time advances and its pictures are drawn in the canvas', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url + 'index.html?film=quadrants.mp4');
  await page.waitForFunction(() => window.velmora && window.velmora.started() && window.velmora.frames() > 5,
                             null, {timeout: 30000});
  await page.waitForFunction(film, null, {timeout: 10000});
  await page.waitForFunction(() => window.velmoraVideo.films()[0].state === 1, null, {timeout: 10000});
  let f = await page.evaluate(film);
  assert.match(f.src, /\/streaming\/quadrants\.mp4$/);
  assert.equal(f.frames, 50);
  assert.equal(f.fps, 25);
  assert.ok(Math.abs(f.duration - 2) < 0.05, `duration ${f.duration}`);
  // Whether it waits for a gesture cannot be seen from here: every evaluation playwright makes
  // counts as one for Chromium. The click stands for the player's.
  await page.mouse.click(640, 360);
  await page.waitForFunction(() => window.velmoraVideo.films()[0].time > 0.3, null, {timeout: 10000});
  f = await page.evaluate(film);
  assert.equal(f.routed, true, 'its sound goes through the mixer group');

  // The film loops: over a few seconds both seconds' colours are drawn in the canvas.
  const seen = {first: false, second: false};
  const deadline = Date.now() + 8000;
  while (Date.now() < deadline && !(seen.first && seen.second)) {
    const px = await page.evaluate(() => {
      const c = document.getElementById('velmora-canvas');
      const x = c.getContext('2d');
      return [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]].map(
          ([u, v]) => Array.from(x.getImageData(Math.floor(u * c.width), Math.floor(v * c.height), 1, 1).data));
    });
    if (near(px[0], [255, 0, 0]) && near(px[1], [0, 255, 0]) && near(px[2], [0, 0, 255]) &&
        near(px[3], [255, 255, 255]))
      seen.first = true;
    if (near(px[0], [255, 255, 0]) && near(px[1], [0, 255, 255]) && near(px[2], [255, 0, 255]) &&
        near(px[3], [0, 0, 0]))
      seen.second = true;
    await page.waitForTimeout(50);
  }
  await page.screenshot({path: path.join(artifacts, 'film-playing.png')});
  assert.deepEqual(seen, {first: true, second: true});
  assert.deepEqual(errors, []);
  await context.close();
});

test('a missing film fails with one line naming it', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + 'index.html?film=Missing.mp4');
  await page.waitForFunction(() => window.velmora && window.velmora.started(), null, {timeout: 30000});
  await page.waitForFunction(() => window.velmoraVideo.films()[0]?.state === 2, null, {timeout: 10000});
  await page.waitForTimeout(300);
  const named = lines.filter((l) => l.includes('Missing.mp4') && l.includes('cannot play'));
  assert.equal(named.length, 1, lines.join('\n'));
  await context.close();
});
