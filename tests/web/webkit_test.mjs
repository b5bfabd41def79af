// The page in WebKit, the engine of Safari: Debian's WebKitGTK MiniBrowser,
// driven by its WebKitWebDriver over classic W3C WebDriver (plain HTTP from
// node), on the X display in $DISPLAY. A smoke test: the page loads, its
// WebAssembly runs, frames advance and the pool shows in a screenshot; a
// right hold made with real X input (xdotool: WebKitWebDriver reports every
// release as the left button's) gathers the liquid under the pointer.
//
//   node tests/web/webkit_test.mjs PAGE_FOLDER   (webkit_test.sh gives it an Xvfb)
import {execFileSync, spawn} from 'node:child_process';
import net from 'node:net';
import {decodepng, site, size, sleep, until} from './session.mjs';

const failures = [];
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures.push(what);
}

const folder = process.argv[2];
if (!folder || !process.env.DISPLAY) {
  console.error('usage: DISPLAY=... node webkit_test.mjs PAGE_FOLDER (the folder with index.html)');
  process.exit(2);
}

function freeport() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const port = await freeport();
const driver = spawn(process.env.ZEMBROLA_WEBKITDRIVER || 'WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                     {stdio: ['ignore', 'inherit', 'inherit']});
const base = `http://127.0.0.1:${port}`;
async function call(method, where, body) {
  const r = await fetch(base + where, {method, headers: {'Content-Type': 'application/json'},
                                       body: body === undefined ? undefined : JSON.stringify(body)});
  const answer = await r.json();
  if (!r.ok) throw new Error(`${method} ${where}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

const served = new site(folder);
let session = null;
try {
  await served.start();
  for (let i = 0; ; ++i) {
    try {
      if ((await call('GET', '/status')).ready) break;
    } catch (e) {
      if (i >= 100) throw new Error(`WebKitWebDriver did not answer: ${e.message}`);
    }
    await sleep(100);
  }
  const created = await call('POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {args: ['--automation']}}}});
  session = created.sessionId;
  const engine = `${created.capabilities.browserName} of WebKitGTK ${created.capabilities.browserVersion}`;
  const at = `/session/${session}`;
  const run = (script, ...args) => call('POST', `${at}/execute/sync`, {script, args});
  await call('POST', `${at}/window/rect`, {width: 800, height: 700});

  await call('POST', `${at}/url`, {url: served.url});
  let started = 0;
  for (const until = Date.now() + 15000; Date.now() < until && !(started > 0); await sleep(100)) {
    started = await run('return window.zembrola ? window.zembrola.frames : 0').catch(() => 0);
  }
  check(started > 0, 'the page loads and its WebAssembly runs', `${engine}: ${started} frames`);

  // Xvfb draws in software, on a loaded machine too: fewer than 60 a
  // second, but they keep coming. Thirty more, within 15 s.
  const f0 = await run('return window.zembrola.frames');
  const t0 = Date.now();
  const f1 = await until(async () => { const f = await run('return window.zembrola.frames'); return f >= f0 + 30 && f; }, 15000) ||
    await run('return window.zembrola.frames');
  check(f1 >= f0 + 30, 'frames advance', `${f1 - f0} in ${((Date.now() - t0) / 1000).toFixed(1)} s`);

  // The pool, in WebDriver's screenshot of the canvas, decoded by the page:
  // the mean brightness (green) of the bottom eighth of the rows against the
  // top half's.
  const canvas = Object.values(await call('POST', `${at}/element`, {using: 'css selector', value: '#zembrola'}))[0];
  const pooled = (rows) => rows !== null && rows.width === size && rows.height === size && rows.bottom > 30 &&
    rows.top < rows.bottom / 10;
  const poolrows = async () => {
    const png = await call('GET', `${at}/element/${canvas}/screenshot`);
    return call('POST', `${at}/execute/async`, {args: [png], script: `
    const done = arguments[arguments.length - 1];
    (${decodepng})(arguments[0]).then((c) => {
      const mean = (from, to) => {
        let sum = 0;
        for (let y = from; y < to; ++y) for (let x = 0; x < c.width; ++x) sum += c.data[(y * c.width + x) * 4 + 1];
        return sum / ((to - from) * c.width);
      };
      done({width: c.width, height: c.height, top: mean(0, c.height >> 1), bottom: mean(c.height - (c.height >> 3), c.height)});
    }, () => done(null));`});
  };
  let rows = null;
  await until(async () => pooled(rows = await poolrows()));
  check(pooled(rows), 'the pool shows at the bottom', JSON.stringify(rows));

  // Where the page's client area lies on the screen: the page tells where
  // a pointer moved to the middle of the screen landed.
  const xdotool = (...args) => execFileSync('xdotool', args.map(String));
  await run(`window.addEventListener('mousemove', (e) => { window.seen = [e.clientX, e.clientY]; });`);
  const [sx, sy] = [500, 380];
  xdotool('mousemove', sx - 5, sy - 5);
  await until(() => run('return window.seen || null'), 5000);
  await run('window.seen = null;');
  xdotool('mousemove', sx, sy);
  const seen = await until(() => run('return window.seen || null'), 5000);
  const box = await run(`const r = document.getElementById('zembrola').getBoundingClientRect();
                         return {x: r.x, y: r.y, width: r.width, height: r.height};`);
  let [cx, cy] = [380, 140];
  const x = Math.round(sx - seen[0] + box.x + (cx + 0.5) * box.width / size);
  const y = Math.round(sy - seen[1] + box.y + (cy + 0.5) * box.height / size);
  cx = Math.floor((x - (sx - seen[0]) - box.x) * size / box.width);
  cy = Math.floor((y - (sy - seen[1]) - box.y) * size / box.height);
  xdotool('mousemove', x, y);
  // The marker's white dots, two pixels to either side of the pointer, once
  // the page has sampled the pointer there.
  const beside = `${cx - 2},${cy} ${cx + 2},${cy}`;
  const markernow = () => run(`const n = arguments[0];
    const d = document.getElementById('zembrola').getContext('2d').getImageData(0, 0, n, n).data;
    const white = [];
    for (let i = 0; i < n * n; ++i) {
      if (d[i * 4] === 255 && d[i * 4 + 1] === 255 && d[i * 4 + 2] === 255) white.push((i % n) + ',' + Math.floor(i / n));
    }
    return white.sort().join(' ');`, size);
  const marker = await until(async () => { const m = await markernow(); return m === beside && m; }, 10000) ||
    await markernow();
  check(marker === beside, 'the marker under the pointer', `dots at ${marker} for ${cx},${cy}`);
  // Held for 120 frames, however slowly a loaded machine draws them.
  xdotool('mousedown', 3);
  const held = await run('return window.zembrola.frames');
  for (const until = Date.now() + 15000; Date.now() < until; await sleep(100)) {
    if (await run('return window.zembrola.frames') >= held + 120) break;
  }
  const quarters = await run(`const n = arguments[0];
    const d = document.getElementById('zembrola').getContext('2d').getImageData(0, 0, n, n).data;
    const q = [0, 0, 0, 0];
    for (let i = 0; i < n * n; ++i) {
      if (d[i * 4 + 1] >= 60) q[(Math.floor(i / n) >= n / 2 ? 2 : 0) + (i % n >= n / 2 ? 1 : 0)]++;
    }
    return q;`, size);
  xdotool('mouseup', 3);
  check(quarters[1] > Math.max(quarters[0], quarters[2], quarters[3]), 'a right hold gathers the liquid under the pointer',
        `bright pixels by quarter ${quarters.join(', ')} for a hold at ${cx},${cy}`);
} catch (e) {
  check(false, 'the smoke test ran to its end', e.stack || String(e));
} finally {
  if (session) await call('DELETE', `/session/${session}`).catch(() => {});
  driver.kill();
  await served.stop();
}
if (failures.length > 0) {
  console.log(`${failures.length} check(s) failed: ${failures.join(', ')}`);
  process.exit(1);
}
