// The platform's web site pages (sign-up, forgotten password, the reset link, the confirmation
// link, a retired version's download page) in headless Chromium with script switched off: plain
// forms must work as they are. A page of another site posting to them is refused.
//   node --test site.test.mjs
// Environment: VELMORA_PLATFORM_SERVER = the velmora-platform executable (default: the desktop
// build's), CHROMIUM = the browser, VELMORA_WEB_ARTIFACTS = where screenshots go.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {chromiumPath, launchArgs} from './support/browser.mjs';
import {progress, reportTests} from './support/progress.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const server = process.env.VELMORA_PLATFORM_SERVER ||
               path.join(here, '..', '..', 'build', 'desktop', 'platform_server', 'velmora-platform');
const artifacts = process.env.VELMORA_WEB_ARTIFACTS || path.join(here, '..', '..', 'build', 'desktop', 'test-output', 'web');
const password = 'Pantry-Safe-2041';

let platform, browser, folder, db;
reportTests('site');

before(async () => {
  fs.mkdirSync(artifacts, {recursive: true});
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-site-'));
  db = path.join(folder, 'site.db');
  const child = spawn(server, ['serve', '--host', '127.0.0.1', '--port', '0', '--db', db],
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
  platform = {url, log, stop: async () => { if (child.exitCode === null) child.kill('SIGTERM'); await exited; }};
  progress('site: starting Chromium');
  browser = await chromium.launch({executablePath: chromiumPath(), args: launchArgs()});
});

after(async () => {
  await browser?.close();
  await platform?.stop();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

// A browser without script, at a desktop or a phone's size.
async function open(address, {phone = false} = {}) {
  const context = await browser.newContext(phone ? {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, javaScriptEnabled: false}
                                                 : {viewport: {width: 1280, height: 720}, javaScriptEnabled: false});
  const page = await context.newPage();
  const response = await page.goto(platform.url + address);
  return {context, page, response};
}

function users() {
  return execFileSync(server, ['user', 'list', '--db', db], {encoding: 'utf8'});
}

// The path of the newest mail's link that contains `marker`.
function mailLink(marker) {
  const mails = path.join(folder, 'site-mail');
  let link = '';
  for (const name of fs.readdirSync(mails).sort()) {
    const text = fs.readFileSync(path.join(mails, name), 'utf8');
    for (const m of text.matchAll(/http:\/\/127\.0\.0\.1:\d+(\/\S*)/g)) if (m[1].includes(marker)) link = m[1];
  }
  return link;
}

async function shoot(page, name) {
  await page.screenshot({path: path.join(artifacts, name), fullPage: true});
}

test('the sign-up page makes an account whose mailed link confirms it', async () => {
  const {context, page} = await open('/login?action=signup&language=en&header=red&game-version=7');
  await shoot(page, 'site-signup.png');
  await page.getByLabel('E-mail address').fill('browser@example.org');
  await page.getByLabel('Password', {exact: true}).fill(password);
  await page.getByLabel('Password again').fill('not the same');
  await page.getByLabel('Display name (optional)').fill('<b>Chef</b>');
  await page.getByLabel('Year of birth').selectOption('1990');
  await page.getByLabel('Gender').selectOption('female');
  await page.getByRole('button', {name: 'Create account'}).click();
  await page.getByRole('alert').waitFor();
  assert.equal(await page.getByRole('alert').textContent(), 'The two passwords are not the same.');
  assert.equal(await page.getByLabel('Display name (optional)').inputValue(), '<b>Chef</b>');
  await shoot(page, 'site-signup-error.png');

  await page.getByLabel('Password', {exact: true}).fill(password);
  await page.getByLabel('Password again').fill(password);
  await page.getByRole('button', {name: 'Create account'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Account created');
  assert.match(users(), /browser@example\.org\s+no/);

  const confirm = await page.goto(platform.url + mailLink('/user/email/confirm'));
  assert.equal(confirm.status(), 200);
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Thank you');
  await shoot(page, 'site-confirmed.png');
  assert.match(users(), /browser@example\.org\s+yes/);
  await context.close();

  const phone = await open('/login?action=signup&language=da&header=red&game-version=7', {phone: true});
  assert.equal(await phone.page.getByRole('heading', {level: 1}).textContent(), 'Opret en konto');
  await shoot(phone.page, 'site-signup-phone-da.png');
  await phone.context.close();
});

test('the reset link from the forgotten-password page sets a new password once', async () => {
  execFileSync(server, ['user', 'add', '--db', db, '--email', 'reset@example.org', '--password-stdin'],
               {input: password + '\n'});
  const {context, page} = await open('/login?action=forgot-password&language=de&header=red&game-version=7');
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Passwort vergessen?');
  await shoot(page, 'site-forgot-password-de.png');
  await page.getByLabel('E-Mail-Adresse').fill('reset@example.org');
  await page.getByRole('button', {name: 'Link senden'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Schau in dein Postfach');

  const link = mailLink('action=reset-password');
  assert.match(link, /^\/login\?action=reset-password&token=[0-9a-f]{64}&language=de$/);
  await page.goto(platform.url + link);
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Neues Passwort festlegen');
  await shoot(page, 'site-reset-password-de.png');
  await page.getByLabel('Neues Passwort').fill('Fridge-Cold-4degrees');
  await page.getByLabel('Passwort wiederholen').fill('Fridge-Cold-4degrees');
  await page.getByRole('button', {name: 'Passwort speichern'}).click();
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Passwort geändert');

  const again = await page.goto(platform.url + link);
  assert.equal(again.status(), 404);
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Dieser Link funktioniert nicht');
  await shoot(page, 'site-link-used.png');
  await context.close();
});

test('a retired version gets the download page', async () => {
  const {context, page, response} = await open('/download/2026-spring?language=es');
  assert.equal(response.status(), 200);
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'Hay una versión más nueva');
  assert.match(await page.locator('main').textContent(), /2026-spring/);
  await shoot(page, 'site-download-es.png');
  await context.close();
});

test('a form on another site that posts to the platform is refused', async () => {
  // The player has the real page open (and its cookie) when another site's page submits a form.
  const {context, page} = await open('/login?action=signup');
  const target = platform.url + '/login?action=signup';
  const evil = http.createServer((req, res) => {
    res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    res.end(`<!DOCTYPE html><form method="post" action="${target}">
      <input name="form_token" value="${'0'.repeat(64)}"><input name="email" value="forged@example.org">
      <input name="password" value="${password}"><input name="password2" value="${password}">
      <input name="birthYear" value="1990"><input name="gender" value="male">
      <button>Win a prize</button></form>`);
  });
  await new Promise((resolve) => evil.listen(0, '127.0.0.1', resolve));
  // "localhost" is another site than "127.0.0.1" for the browser.
  await page.goto(`http://localhost:${evil.address().port}/`);
  const [answer] = await Promise.all([page.waitForNavigation(), page.getByRole('button', {name: 'Win a prize'}).click()]);
  assert.equal(answer.status(), 403);
  assert.equal(await page.getByRole('heading', {level: 1}).textContent(), 'This form cannot be sent');
  await shoot(page, 'site-forged-post.png');
  assert.doesNotMatch(users(), /forged@example\.org/);
  await context.close();
  await new Promise((resolve) => evil.close(resolve));
});
