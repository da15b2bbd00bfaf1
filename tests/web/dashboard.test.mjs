// The study dashboard (/study) in headless Chromium after two scripted plays of the desktop game:
// a researcher logs in with the password set by "velmora-platform study-password", sees the runs,
// opens a played participant's checks, and downloads the export bundle.
//   node --test dashboard.test.mjs
// Environment: VELMORA_PLATFORM_SERVER = the velmora-platform executable (default: the desktop
// build's), VELMORA_GAME = the desktop game (default: beside the server's build), CHROMIUM = the
// browser, VELMORA_WEB_ARTIFACTS = where screenshots go.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {chromiumPath, launchArgs} from './support/browser.mjs';
import {progress, reportTests} from './support/progress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '..', '..');
const server = process.env.VELMORA_PLATFORM_SERVER ||
               path.join(source, 'build', 'desktop', 'platform_server', 'velmora-platform');
const game = path.resolve(process.env.VELMORA_GAME || path.join(path.dirname(server), '..', 'app', 'velmora'));
const artifacts = process.env.VELMORA_WEB_ARTIFACTS || path.join(source, 'build', 'desktop', 'test-output', 'web');
const researcherPassword = 'Study-Lead-9021';

let platform, browser, folder;
reportTests('dashboard');

function developmentKey(name) {
  const keys = JSON.parse(fs.readFileSync(path.join(path.dirname(server), 'velmora-platform.development.json'), 'utf8'));
  return keys[name];
}

// One scripted play of the desktop game against the server, headless.
function play(script, query, signin) {
  const data = fs.mkdtempSync(path.join(folder, 'game-'));
  execFileSync(game, ['--headless', '--platform', platform.url, '--data-dir', data, '--signin', signin,
                      '--query', query, '--script', path.join('resources', 'scripts', script)],
               {cwd: source, stdio: ['ignore', 'ignore', 'pipe'],
                env: {...process.env, VELMORA_API_KEY: developmentKey('api_key'),
                      VELMORA_POINTS_API_KEY: developmentKey('points_api_key')}});
}

before(async () => {
  fs.mkdirSync(artifacts, {recursive: true});
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-dashboard-'));
  const config = path.join(folder, 'config.json');
  fs.writeFileSync(config, JSON.stringify({log_requests: false}));
  execFileSync(server, ['study-password', '--config', config, '--password-stdin'], {input: researcherPassword + '\n'});
  const child = spawn(server, ['serve', '--host', '127.0.0.1', '--port', '0', '--db', path.join(folder, 'study.db'),
                               '--config', config], {stdio: ['ignore', 'pipe', 'pipe']});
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
  platform = {url, log, stop: async () => { if (child.exitCode === null) child.kill('SIGTERM'); await exited; }};
  progress('dashboard: two scripted plays');
  play('demo-good.json', 'r=110&pid=cook-good', 'none');
  play('demo-bad.json', 'r=0&pid=cook-<bad>', 'anon');
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
});

after(async () => {
  await browser?.close();
  await platform?.stop();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

test('a researcher logs in, sees a played participant\'s checks and downloads the bundle', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}, acceptDownloads: true});
  const page = await context.newPage();
  const refused = await page.goto(platform.url + '/study/live');
  assert.equal(refused.status(), 401);
  await page.goto(platform.url + '/study');
  await page.getByLabel('Researcher password').fill('not the password');
  await page.getByRole('button', {name: 'Log in'}).click();
  assert.equal(await page.getByRole('alert').textContent(), 'That is not the researcher password.');
  await page.getByLabel('Researcher password').fill(researcherPassword);
  await page.getByRole('button', {name: 'Log in'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Study overview');
  const participants = page.locator('#participants');
  assert.match(await participants.textContent(), /cook-good/);
  assert.match(await participants.textContent(), /cook-<bad>/);
  assert.match(await page.locator('#funnel').textContent(), /started\s*2/);
  await page.screenshot({path: path.join(artifacts, 'dashboard-overview.png'), fullPage: true});
  const tablet = await browser.newContext({viewport: {width: 820, height: 1180}, isMobile: true, hasTouch: true,
                                           storageState: await context.storageState()});
  const tabletPage = await tablet.newPage();
  await tabletPage.goto(platform.url + '/study');
  await tabletPage.screenshot({path: path.join(artifacts, 'dashboard-overview-tablet.png'), fullPage: true});
  await tablet.close();

  await participants.getByRole('link', {name: 'cook-good'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Participant cook-good');
  const checks = page.locator('#checks');
  for (const check of ['Wash hands before cooking', 'Rinse vegetables', 'Check doneness with a thermometer'])
    assert.match(await checks.getByRole('row').filter({hasText: check}).first().textContent(), /correct/, check);
  assert.match(await page.locator('#rows').textContent(), /GAME_START/);
  // The facts, checks, stars and the first rows: the whole list of rows runs to hundreds.
  await page.screenshot({path: path.join(artifacts, 'dashboard-participant.png'), fullPage: true,
                         clip: {x: 0, y: 0, width: 1280, height: 2200}});

  await page.goto(platform.url + '/study/live');
  assert.match(await page.locator('#tables').textContent(), /ifsa_event/);

  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.getByRole('link', {name: 'Export bundle (.zip)'}).click()]);
  const zip = path.join(folder, 'bundle.zip');
  await download.saveAs(zip);
  const names = JSON.parse(execFileSync('python3', ['-c',
    'import json, sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n' +
    'print(json.dumps(z.namelist()))', zip], {encoding: 'utf8'}));
  for (const name of ['README.txt', 'user_action.csv', 'ifsa_event.csv', 'participants.csv', 'checks.csv', 'stars.csv'])
    assert.ok(names.includes('velmora-export/' + name), `${name} in ${names}`);
  assert.ok(!names.some((name) => /users|user_sessions|site_secrets|idempotency/.test(name)), String(names));

  await page.goto(platform.url + '/study');
  await page.getByRole('button', {name: 'Log out'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Log in');
  await context.close();
});
