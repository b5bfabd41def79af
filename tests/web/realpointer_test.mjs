// The page at fractional scales, in a Chromium window on the X display in
// $DISPLAY with the real pointer (xdotool), as a user with such a screen
// meets it: at device scales 1.25 and 1.5 (the browser's own flag) and at
// 150% zoom (three presses of Ctrl and +, the page refitting itself as it
// runs). At each, the canvas is a crisp 512 x 512 device pixels on the
// screen, and at every place of a sweep the marker sits beside the canvas
// pixel whose device pixel the pointer is on.
//
//   node tests/web/realpointer_test.mjs PAGE_FOLDER   (realpointer_test.sh gives it an Xvfb)
import {execFileSync} from 'node:child_process';
import {canvasonscreen, checklist, size, withpage} from './session.mjs';

const [folder] = process.argv.slice(2);
if (!process.env.DISPLAY || !folder) {
  console.error('usage: DISPLAY=:N node realpointer_test.mjs PAGE_FOLDER (an X display for the window)');
  process.exit(2);
}
const {check, finish} = checklist();
const xdotool = (...args) => execFileSync('xdotool', args.map(String));

const cases = [
  {what: 'device scale 1.25', scale: 1.25, zoomsteps: 0, ratio: 1.25},
  {what: 'device scale 1.5', scale: 1.5, zoomsteps: 0, ratio: 1.5},
  // Chromium's steps: 110%, 125%, 150%.
  {what: '150% zoom', scale: 1, zoomsteps: 3, ratio: 1.5},
];
// Thirty places over the canvas, in canvas pixels, none on the same column
// or row, so that an error of one pixel either way shows.
const sweep = Array.from({length: 30}, (_, i) => [6 + 17 * i, 505 - 16 * i]);

for (const {what, scale, zoomsteps, ratio} of cases) {
  try {
    await withpage(folder, async (page, url) => {
      await page.goto(url, {waitUntil: 'load'});
      await page.waitForFunction(() => window.zembrola && window.zembrola.frames > 0, {timeout: 15000});
      await page.evaluate(() => {
        window.addEventListener('pointermove', (e) => { window.seen = {x: e.clientX, y: e.clientY, frames: window.zembrola.frames}; });
      });
      // Where the viewport lies on the screen: the pointer moved to a known
      // device pixel, as the page hears of it.
      const moved = async (sx, sy, origin) => {
        xdotool('mousemove', sx, sy);
        const want = origin ? {x: sx - origin.x, y: sy - origin.y} : null;
        await page.waitForFunction((want, ratio, before) => {
          const s = window.seen;
          if (!s || s === before) return false;
          return !want || (Math.abs(s.x * ratio - want.x) < 0.25 && Math.abs(s.y * ratio - want.y) < 0.25);
        }, {timeout: 10000}, want, ratio, await page.evaluate(() => window.seen || null)).catch(async (e) => {
          throw new Error(`the pointer moved to ${sx}, ${sy}, the page saw ${JSON.stringify(await page.evaluate(() => window.seen))}` +
                          ` (${want ? `wanted ${want.x}, ${want.y}` : 'any move'}): ${e.message}`);
        });
        return page.evaluate(() => window.seen);
      };
      if (zoomsteps > 0) {
        // The keys go to the window under the pointer.
        await moved(400, 400);
        for (let i = 0; i < zoomsteps; ++i) xdotool('key', 'ctrl+plus');
        await page.waitForFunction((ratio, n) => {
          const b = document.getElementById('zembrola').getBoundingClientRect();
          return devicePixelRatio === ratio && Math.abs(b.width * ratio - n) < 0.1;
        }, {timeout: 10000}, ratio, size).catch(() => {});
      }
      const now = await page.evaluate(() => devicePixelRatio);
      check(now === ratio, `${what}: the page at ${ratio} device pixels a CSS pixel`, String(now));

      // The viewport may begin at a fraction of a device pixel of the screen
      // (a toolbar of 143 CSS pixels: 214.5 device pixels at 1.5, 178.75 at
      // 1.25): the browser's position of the pointer, client position times
      // the scale, is the truth the page has. Taken in 64ths, so that the
      // sums below are exact.
      const probe = await moved(300, 300);
      const exact = (v) => Math.round(v * 64) / 64;
      const origin = {x: exact(300 - probe.x * ratio), y: exact(300 - probe.y * ratio)};
      // The marker's dots of earlier places fade within a few frames.
      await page.waitForFunction((f) => window.zembrola.frames >= f + 30, {timeout: 10000}, probe.frames);
      const shown = await canvasonscreen(page, 1);
      check(shown.width === size && shown.height === size && shown.mixed <= 2, `${what}: crisp, 512 device pixels`,
            `${shown.width} x ${shown.height} at ${shown.left}, ${shown.top}${shown.blended ? ' with a blended frame' : ''}, ` +
            `${shown.mixed} cells not a uniform block (${shown.where.join(' ')}), white at ${shown.white.join(' ')}`);

      const misses = [];
      for (const [tx, ty] of sweep) {
        // The screen's pixel whose place in the viewport lies in that canvas
        // pixel, and the canvas pixel it lies in.
        const sx = Math.ceil(origin.x + shown.left + tx);
        const sy = Math.ceil(origin.y + shown.top + ty);
        const cx = Math.floor(sx - origin.x) - shown.left;
        const cy = Math.floor(sy - origin.y) - shown.top;
        const seen = await moved(sx, sy, origin);
        // The frame after the one that sampled the move has drawn it.
        await page.waitForFunction((f) => window.zembrola.frames >= f + 2, {timeout: 10000}, seen.frames);
        const dots = await page.evaluate((n) => {
          const d = document.getElementById('zembrola').getContext('2d').getImageData(0, 0, n, n).data;
          const white = [];
          for (let i = 0; i < n * n; ++i) {
            if (d[i * 4] === 255 && d[i * 4 + 1] === 255 && d[i * 4 + 2] === 255) white.push(`${i % n},${Math.floor(i / n)}`);
          }
          return white.sort().join(' ');
        }, size);
        const want = [`${cx - 2},${cy}`, `${cx + 2},${cy}`].sort().join(' ');
        if (dots !== want) misses.push(`${cx},${cy}: dots at ${dots || 'none'}`);
      }
      check(misses.length === 0, `${what}: the marker under the real pointer at ${sweep.length} places`,
            misses.join('; '));
    }, 'chromium', {headless: false, args: [`--force-device-scale-factor=${scale}`, '--window-position=0,0',
                                            '--window-size=820,900']});
  } catch (e) {
    check(false, `${what}: the scenario ran to its end`, e.stack || String(e));
  }
}
finish();
