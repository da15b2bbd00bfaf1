// Progress of the browser tests on stderr while they run (shown live by `ctest -V` and kept in its
// log): each test as it starts and ends, and the phases a test names. node:test reports a test
// only once it has ended, and a level played in the browser takes minutes.
import {beforeEach, afterEach} from 'node:test';

const started = Date.now();
const seconds = (since) => ((Date.now() - since) / 1000).toFixed(1);

export function progress(text) {
  process.stderr.write(`[web ${seconds(started)} s] ${text}\n`);
}

// Call once at the top of a test file.
export function reportTests(file) {
  let began = started;
  beforeEach((t) => {
    began = Date.now();
    progress(`${file}: "${t.name}" started`);
  });
  afterEach((t) => progress(`${file}: "${t.name}" ended after ${seconds(began)} s`));
}
