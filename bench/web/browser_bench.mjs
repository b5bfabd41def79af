// The page's cost in headless Chromium (software rendering, no GPU): the CPU
// of the whole browser, every process of it, as a share of one core, at rest
// and stirred with the left button, and the frames shown per second, at a
// device scale (1 unless told: at 2 each canvas pixel is 2 x 2 device pixels).
//
//   node bench/web/browser_bench.mjs PAGE_FOLDER [SECONDS] [SCALE]
//
// Needs the browser test's puppeteer-core: npm ci --prefix tests/web.
import fs from 'node:fs';
import {size, sleep, withpage} from '../../tests/web/session.mjs';

const folder = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const scale = Number(process.argv[4] || 1);
const tick = 100;  // clock ticks per second in /proc/PID/stat (USER_HZ)

// utime + stime of the process and all its descendants, in ticks.
function cputicks(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

await withpage(folder, async (page, url, browser) => {
  const pid = browser.process().pid;
  await page.setViewport({width: 800, height: 800, deviceScaleFactor: scale, hasTouch: true});
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.zembrola && window.zembrola.frames > 0);
  const box = await (await page.$('#zembrola')).boundingBox();
  const frames = () => page.evaluate(() => window.zembrola.frames);
  await sleep(4000);  // the pool settles

  async function measure(what, during) {
    const c0 = cputicks(pid);
    const f0 = await frames();
    const t0 = Date.now();
    await during(t0 + seconds * 1000);
    const elapsed = (Date.now() - t0) / 1000;
    const cpu = (cputicks(pid) - c0) / tick / elapsed * 100;
    const fps = (await frames() - f0) / elapsed;
    console.log(`${what} at scale ${scale}: browser CPU ${cpu.toFixed(1)}% of one core, ${fps.toFixed(1)} frames/s over ${elapsed.toFixed(1)} s`);
  }
  await measure('at rest', (until) => sleep(until - Date.now()));
  // Circles just above the pool, about 60 pointer moves a second.
  await page.mouse.move(box.x + 256, box.y + 440);
  await page.mouse.down({button: 'left'});
  await measure('stirred', async (until) => {
    for (let a = 0; Date.now() < until; a += 0.1) {
      const r = 120 * box.width / size;
      await page.mouse.move(box.x + box.width / 2 + r * Math.cos(a), box.y + 440 + 60 * Math.sin(a));
      await sleep(16);
    }
  });
  await page.mouse.up({button: 'left'});
});
