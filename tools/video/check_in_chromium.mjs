// Plays every film of resources/streaming/manifest.json to its end in headless Chromium (Debian's,
// as the browser build's tests use it) and checks what the browser saw: no media error, the
// picture size and length of the manifest, pictures and sound decoded.
//
//   node tools/video/check_in_chromium.mjs      (needs tests/web's playwright-core: cd tests/web && npm ci)
import {createRequire} from 'node:module';
import {readFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const require = createRequire(resolve(root, 'tests/web/package.json'));
const {chromium} = require('playwright-core');
const {chromiumPath, launchArgs} = await import(pathToFileURL(resolve(root, 'tests/web/support/browser.mjs')));

const folder = resolve(root, 'resources/streaming');
const manifest = JSON.parse(readFileSync(resolve(folder, 'manifest.json'), 'utf8'));
const browser = await chromium.launch({executablePath: chromiumPath(), args: [...launchArgs(), '--autoplay-policy=no-user-gesture-required']});
let failures = 0;
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(resolve(folder, 'README.md')).href);
  for (const [name, entry] of Object.entries(manifest.films)) {
    const src = pathToFileURL(resolve(folder, name)).href;
    const seen = await page.evaluate(async (src) => {
      const video = document.createElement('video');
      video.muted = true;  // sound is still decoded; muting only keeps the autoplay rules quiet
      video.src = src;
      document.body.append(video);
      let pictures = 0;
      const count = () => { ++pictures; video.requestVideoFrameCallback(count); };
      video.requestVideoFrameCallback(count);
      const result = await new Promise((done) => {
        const timer = setTimeout(() => done('timed out'), 60000);
        video.onended = () => { clearTimeout(timer); done('ended'); };
        video.onerror = () => { clearTimeout(timer); done('error ' + (video.error && video.error.message)); };
        video.onloadedmetadata = () => { video.playbackRate = 8; video.play(); };
      });
      const out = {result, width: video.videoWidth, height: video.videoHeight, duration: video.duration,
                   time: video.currentTime, pictures, audioBytes: video.webkitAudioDecodedByteCount,
                   videoBytes: video.webkitVideoDecodedByteCount};
      video.remove();
      return out;
    }, src);
    const problems = [];
    if (seen.result !== 'ended') problems.push(seen.result);
    if (seen.width !== entry.width || seen.height !== entry.height) problems.push(`size ${seen.width}x${seen.height}`);
    if (Math.abs(seen.duration - entry.seconds) > 0.1) problems.push(`length ${seen.duration}`);
    if (!(seen.pictures > 0 && seen.videoBytes > 0)) problems.push('no pictures decoded');
    if (!(seen.audioBytes > 0)) problems.push('no sound decoded');
    failures += problems.length ? 1 : 0;
    console.log(`${problems.length ? 'FAIL' : 'ok  '} ${name}: ${seen.result} at ${seen.time.toFixed(2)} s of ` +
                `${seen.duration.toFixed(2)} s, ${seen.width}x${seen.height}, ${seen.pictures} pictures shown, ` +
                `${seen.videoBytes} video / ${seen.audioBytes} sound bytes decoded${problems.length ? ': ' + problems.join(', ') : ''}`);
  }
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
