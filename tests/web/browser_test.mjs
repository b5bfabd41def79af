// The page in a real browser: Debian's Chromium or Firefox ESR, headless,
// driven through puppeteer-core, with the page's folder served from
// 127.0.0.1. One session goes through the whole scenario and says what it
// checked.
//
//   node tests/web/browser_test.mjs PAGE_FOLDER [chromium|firefox]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {canvasonscreen, decodepng, engines, site, size, sleep, until, withpage} from './session.mjs';

const failures = [];
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures.push(what);
}

const folder = process.argv[2];
const engine = process.argv[3] || 'chromium';
if (!folder || !engines.includes(engine)) {
  console.error(`usage: node browser_test.mjs PAGE_FOLDER [${engines.join('|')}] (the folder with index.html)`);
  process.exit(2);
}
const chromium = engine === 'chromium';

// A new tab of the page at the viewport given, its frames running.
async function openpage(browser, url, viewport) {
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  await tab.goto(url, {waitUntil: 'load'});
  await tab.waitForFunction(() => window.zembrola && window.zembrola.frames > 0, {timeout: 10000});
  return tab;
}

// Small screens, each in a tab of its own. A phone (390 x 844 CSS pixels at
// 3, a finger for a pointer): the canvas 1024 of the 1170 device pixels
// across, 2 a canvas pixel (3 would not fit; filling the width would be 2.29,
// blocks of 2 and 3), not smoothed, and a line under it on what a finger
// does. (Chromium's emulation of a scale lays the page out in 64ths of a CSS
// pixel, so there one block in a row may come out a pixel wider; the
// real-pointer test checks the blocks at real scales.) A window too small
// for 512 device pixels: the canvas smoothed to the room, and at each place
// the pointer goes the marker's two white dots shown, one device pixel each
// and two from the pointer's, over it.
async function smallscreens(browser, url) {
  const phone = await openpage(browser, url, {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true,
                                              ...(chromium ? {isMobile: true} : {})});
  try {
    await phone.waitForFunction(() => window.zembrola.frames > 30, {timeout: 10000});
    const shown = await canvasonscreen(phone, 2);
    const crisp = await phone.$eval('#zembrola', (c) => getComputedStyle(c).imageRendering);
    check(shown.width === 2 * size && shown.height === 2 * size && crisp === 'pixelated', 'a phone: two device pixels a canvas pixel',
          `${shown.width} x ${shown.height} device pixels${shown.blended ? ' with a blended frame' : ''}, image-rendering ${crisp}`);
    // Touch makes the pointer coarse in Chromium's emulation only.
    if (chromium) {
      const hint = await phone.evaluate(() => {
        const line = document.getElementById('fingerhint');
        const r = line.getBoundingClientRect();
        const c = document.getElementById('zembrola').getBoundingClientRect();
        return {text: line.textContent, seen: getComputedStyle(line).visibility === 'visible' && r.height > 0,
                lines: Math.round(r.height / parseFloat(getComputedStyle(line).lineHeight)),
                left: r.left, right: r.right, top: r.top, bottom: r.bottom, below: c.bottom, width: innerWidth, height: innerHeight};
      });
      check(hint.seen && /finger/.test(hint.text) && hint.lines === 1 && hint.top >= hint.below && hint.left >= 0 &&
            hint.right <= hint.width && hint.bottom <= hint.height, 'a phone: one line on what a finger does', JSON.stringify(hint));
    }
  } finally {
    await phone.close();
  }

  const rooms = [300, 215, 153];
  for (const room of rooms) {
    const tab = await openpage(browser, url, {width: room, height: room + 60, hasTouch: true});
    try {
      const b = await (await tab.$('#zembrola')).boundingBox();
      const misses = [];
      for (const [fx, fy] of [[0.5, 0.5], [0.2, 0.3], [0.8, 0.25], [0.35, 0.8]]) {
        const x = Math.round(b.x + fx * b.width);
        const y = Math.round(b.y + fy * b.height);
        await tab.mouse.move(x, y);
        // The dots beside the pointer, and any other pure white pixel near
        // it (the smoothed picture's own dots may show one).
        let dots = [];
        const found = () => dots.some(([wx, wy]) => wx === x - 2 && wy === y) && dots.some(([wx, wy]) => wx === x + 2 && wy === y) &&
                            dots.every(([wx, wy]) => Math.abs(wx - x) <= 3 && Math.abs(wy - y) <= 3);
        for (const until = Date.now() + 5000; Date.now() < until && !found();) dots = (await canvasonscreen(tab, 0)).white;
        if (!found()) misses.push(`pointer at ${x},${y}: white at ${dots.join(' ') || 'none'}`);
      }
      check(b.width === room && misses.length === 0, `a ${room}-pixel canvas: the marker seen`,
            `${b.width} x ${b.height}; ${misses.join('; ') || '4 places'}`);
    } finally {
      await tab.close();
    }
  }
}

// Offline, the worker answers for the page's own addresses only: another
// page on the same origin fails as it would without the worker.
async function offlineaddresses(browser, served) {
  await served.stop();
  const addresses = [
    {address: '', page: true},
    {address: 'index.html?from=home', page: true},
    {address: 'another/project.html', page: false},
    {address: 'zembrola.html', page: false},
  ];
  for (const {address, page} of addresses) {
    const tab = await browser.newPage();
    try {
      const answer = await tab.goto(served.url + address, {waitUntil: 'load'}).then(() => tab.title(), (e) => e.message.split('\n')[0]);
      check((answer === 'Zembrola') === page, `offline, ${address || 'the folder'} ${page ? 'is' : 'is not'} answered with the page`,
            answer);
    } finally {
      await tab.close();
    }
  }
}
try {
  await withpage(folder, async (page, url, browser, served) => {
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('requestfailed', (r) => errors.push(`${r.url()}: ${r.failure()?.errorText}`));
    page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.url()}: ${r.status()}`); });

    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.zembrola && window.zembrola.frames > 0, {timeout: 10000});

    // The page: title, favicon, the canvas at its full size in the middle.
    check(await page.title() === 'Zembrola', 'title', await page.title());
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      const r = await fetch(link.href);
      return {status: r.status, type: r.headers.get('content-type'), bytes: (await r.arrayBuffer()).byteLength};
    });
    check(icon.status === 200 && icon.type === 'image/png' && icon.bytes > 100, 'favicon', JSON.stringify(icon));
    const canvas = await page.$('#zembrola');
    const box = await canvas.boundingBox();
    const drawn = await page.$eval('#zembrola', (c) => [c.width, c.height]);
    check(drawn[0] === size && drawn[1] === size && box.width === size && box.height === size,
          'a 512 x 512 canvas', `${drawn} shown ${box.width} x ${box.height}`);
    check(Math.abs(box.x + size / 2 - 400) <= 1 && Math.abs(box.y + size / 2 - 400) <= 1, 'centred',
          `at ${box.x}, ${box.y}`);
    const at = (cx, cy) => ({x: box.x + cx * box.width / size, y: box.y + cy * box.height / size});

    // Lit pixels (a density square or its fading trail) in halves and quarters
    // of the picture, the brightness of its left and right edges (32 columns
    // each), and where the pointer marker's white dots are.
    const look = () => page.evaluate((n) => {
      const data = document.getElementById('zembrola').getContext('2d').getImageData(0, 0, n, n).data;
      const r = {top: 0, bottom: 0, left: 0, right: 0, leftedge: 0, rightedge: 0, white: []};
      for (let y = 0; y < n; ++y) {
        for (let x = 0; x < n; ++x) {
          const i = (y * n + x) * 4;
          if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) r.white.push([x, y]);
          if (x < 32) r.leftedge += data[i + 1];
          if (x >= n - 32) r.rightedge += data[i + 1];
          if (data[i + 1] < 25) continue;
          if (y < n / 2) r.top++;
          if (y >= n * 3 / 4) r.bottom++;
          if (x < n / 4) r.left++;
          if (x >= n * 3 / 4) r.right++;
        }
      }
      return r;
    }, size);
    const frames = () => page.evaluate(() => window.zembrola.frames);
    // Resolves once the page has shown another frame: what it sampled before
    // is drawn.
    const nextframe = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    // The picture when it satisfies the condition, or when time runs out.
    const lookuntil = async (ok) => {
      let seen = null;
      await until(async () => ok(seen = await look()));
      return seen;
    };
    const pooled = (p) => p.bottom > 8000 && p.top < p.bottom / 20;

    // The pool after the fall, at 60 frames a second (counted over 3 s).
    const f0 = await frames();
    const t0 = Date.now();
    const pool = await lookuntil(pooled);
    await sleep(Math.max(0, t0 + 3000 - Date.now()));
    const fps = (await frames() - f0) * 1000 / (Date.now() - t0);
    check(pooled(pool), 'the pool after the fall', JSON.stringify({...pool, white: undefined}));
    check(fps >= 55 && fps <= 61, 'about 60 frames a second', fps.toFixed(1));
    const counter = await page.evaluate(() => {
      try { window.zembrola.frames = 0; } catch (e) { /* strict code would throw */ }
      return {frames: window.zembrola.frames, keys: Object.keys(window.zembrola)};
    });
    check(counter.frames > 0 && counter.keys.join() === 'frames', 'a read-only frame counter', JSON.stringify(counter));

    // A left hold just above the pool lifts it.
    await page.mouse.move(at(256, 440).x, at(256, 440).y);
    await page.mouse.down({button: 'left'});
    const lifted = await lookuntil((p) => p.top > pool.top + 5000);
    await page.mouse.up({button: 'left'});
    check(lifted.top > pool.top + 5000, 'a left hold lifts the pool', `${pool.top} -> ${lifted.top} lit above the middle`);
    await lookuntil(pooled);

    // A drag that leaves the canvas to the left keeps pulling that way: the
    // liquid gathers at the left wall. WebDriver (Firefox) moves the pointer
    // within the viewport only: there the drag ends at its edge.
    const before = await look();
    await page.mouse.move(at(256, 470).x, at(256, 470).y);
    await page.mouse.down({button: 'left'});
    for (let cx = 256; cx >= -200; cx -= 38) {
      const to = at(cx, 470 - (256 - cx) * 170 / 456);
      await page.mouse.move(chromium ? to.x : Math.max(0, to.x), to.y);
      await nextframe();
    }
    const dragged = await lookuntil((p) => p.leftedge > 3 * p.rightedge);
    // The system cursor shows outside the canvas, and hides again back over it.
    const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('zembrola')).cursor);
    const cursorout = await cursor();
    await page.mouse.move(at(256, 470).x, at(256, 470).y);
    const cursorback = await until(async () => { const c = await cursor(); return c === 'none' && c; }, 5000) || await cursor();
    check(cursorout === 'default' && cursorback === 'none', 'the system cursor only outside the canvas',
          `${cursorout} outside, ${cursorback} back over it`);
    await page.mouse.up({button: 'left'});
    check(dragged.leftedge > 3 * dragged.rightedge, 'a drag out of the canvas keeps pulling',
          `left/right edge brightness ${before.leftedge}/${before.rightedge} -> ${dragged.leftedge}/${dragged.rightedge}`);
    await lookuntil(pooled);

    // A finger pulls as the left button does. Headless Firefox cannot make
    // touches (WebDriver's touch actions fail there).
    if (chromium) {
      const resting = await look();
      await page.touchscreen.touchStart(at(256, 440).x, at(256, 440).y);
      await nextframe();
      await page.touchscreen.touchMove(at(260, 440).x, at(260, 440).y);
      const touched = await lookuntil((p) => p.top > resting.top + 5000);
      await page.touchscreen.touchEnd();
      check(touched.top > resting.top + 5000, 'a touch drag pulls', `${resting.top} -> ${touched.top} lit above the middle`);
      await lookuntil(pooled);
    }

    // A middle click flips the marker, also one shorter than a frame (no frame
    // shown between the press and the release). Each click flips it once.
    const m = at(300, 300);
    // The mouse's pointer id, for the short clicks below.
    await page.evaluate(() => {
      window.addEventListener('pointermove', (e) => { window.mousepointer = e.pointerId; }, {capture: true});
    });
    await page.mouse.move(m.x, m.y);
    const orientation = async () => {
      const w = (await look()).white.map(([x, y]) => `${x},${y}`).sort().join(' ');
      return w === '298,300 302,300' ? 'pull' : w === '300,298 300,302' ? 'push' : `dots at ${w || 'none'}`;
    };
    const turnsto = async (want) => await until(async () => { const o = await orientation(); return o === want && o; }, 10000) ||
      orientation();
    // A click within one frame is held for that frame's sample alone: a
    // second one in the very next frame would read as the same press held
    // on. Two frames go by first, as between any two clicks a hand makes.
    const framesgoby = async (n) => {
      const frames = () => page.evaluate(() => window.zembrola.frames);
      const from = await frames();
      await until(async () => (await frames()) >= from + n, 10000);
    };
    check(await turnsto('pull') === 'pull', 'the marker pairs its dots side by side while pulling', await orientation());
    // Two clicks of the browser's own, of whatever length, then two shorter
    // than a frame. A browser's press and release are two input events that
    // a loaded machine may put a frame between; these are dispatched to the
    // canvas in one task, so the page's input handling takes both before it
    // can show another frame, and the frame counter says none came between.
    const seen = [];
    let within = true;
    for (let click = 1; click <= 4; ++click) {
      await framesgoby(2);
      if (click <= 2) {
        await page.mouse.click(m.x, m.y, {button: 'middle'});
      } else {
        within = await page.evaluate(({x, y}) => {
          const canvas = document.getElementById('zembrola');
          const shown = window.zembrola.frames;
          const event = {bubbles: true, cancelable: true, pointerType: 'mouse', pointerId: window.mousepointer ?? 1,
                         isPrimary: true, clientX: x, clientY: y, button: 1};
          canvas.dispatchEvent(new PointerEvent('pointerdown', {...event, buttons: 4}));
          canvas.dispatchEvent(new PointerEvent('pointerup', {...event, buttons: 0}));
          return window.zembrola.frames === shown;
        }, m) && within;
      }
      seen.push(await turnsto(click % 2 === 1 ? 'push' : 'pull'));
    }
    check(seen.join() === 'push,pull,push,pull' && within, 'a middle click flips the marker, also one shorter than a frame',
          `after each click: ${seen.join(', ')}${within ? '' : '; a frame came between a short press and its release'}`);

    // The right button opens no context menu, the middle one starts no
    // autoscroll: whatever of these events the page gets, it cancels.
    await page.evaluate(() => {
      window.cancelled = [];
      const note = (e) => setTimeout(() => window.cancelled.push(`${e.type} ${e.button} ${e.defaultPrevented}`));
      window.addEventListener('contextmenu', note);
      window.addEventListener('mousedown', note);
    });
    await page.mouse.click(m.x, m.y, {button: 'right'});
    await page.mouse.click(m.x, m.y, {button: 'middle'});
    const cancelled = await until(async () => {
      const c = await page.evaluate(() => window.cancelled);
      return c.some((e) => e.startsWith('contextmenu')) && c.some((e) => e.startsWith('mousedown 1')) && c;
    }, 5000) || await page.evaluate(() => window.cancelled);
    check(cancelled.some((c) => c.startsWith('contextmenu')) && cancelled.every((c) => c.endsWith('true')),
          'no context menu, no autoscroll', cancelled.join(', '));

    // How to play, in one line under the canvas, clear of it and on screen.
    const howto = async () => page.evaluate(() => {
      const line = document.getElementById('howto');
      const r = line.getBoundingClientRect();
      const c = document.getElementById('zembrola').getBoundingClientRect();
      return {shown: r.height > 0, text: line.textContent, top: r.top, left: r.left, right: r.right, bottom: r.bottom, below: c.bottom,
              width: innerWidth, height: innerHeight};
    });
    const line = await howto();
    check(line.shown && /pull/.test(line.text) && /push/.test(line.text) && line.top >= line.below &&
          line.left >= 0 && line.right <= line.width && line.bottom <= line.height,
          'how to play, under the canvas', JSON.stringify(line));

    // On a small screen the canvas is shown smaller, and the pointer still
    // lands on the canvas pixel under it; the line on how to play is left out.
    await page.setViewport({width: 300, height: 400, hasTouch: true});
    const small = await until(async () => { const b = await canvas.boundingBox(); return b.width === 300 && b; }, 5000) ||
      await canvas.boundingBox();
    await page.mouse.move(small.x + small.width / 2, small.y + small.height / 2);
    const dotsnow = async () => (await look()).white.map(([x, y]) => `${x},${y}`).sort().join(' ');
    const dots = await until(async () => { const d = await dotsnow(); return ['254,256 258,256', '256,254 256,258'].includes(d) && d; }) ||
      await dotsnow();
    check(small.width === 300 && small.height === 300 && ['254,256 258,256', '256,254 256,258'].includes(dots),
          'scaled down on a small screen, the marker under the pointer', `${small.width} x ${small.height}, dots at ${dots}`);
    check(!(await howto()).shown, 'no line on how to play on a small screen');

    // At each device scale, each canvas pixel is a k x k block of device
    // pixels, k the scale rounded down, and the pointer lands where it is:
    // the marker's dots beside the pixel under it, and a right hold there
    // gathers the liquid in that quarter of the picture (a top one, away
    // from where the pool lies anyway). Firefox tells the page of the new
    // scale as a move to another screen would, and the page refits itself;
    // Chromium's emulation of a scale sends no such change, so there the
    // page is loaded again at each scale, as a phone would load it.
    const scales = [
      {ratio: 2, k: 2, shown: 512, at: [380, 140]},
      {ratio: 3, k: 3, shown: 512, at: [130, 140]},
      {ratio: 1.5, k: 1, shown: 512 / 1.5, at: [360, 120]},
      {ratio: 1, k: 1, shown: 512, at: [140, 150]},
    ];
    for (let {ratio, k, shown, at: [cx, cy]} of scales) {
      await page.setViewport({width: 800, height: 800, deviceScaleFactor: ratio, hasTouch: true});
      if (chromium) {
        await page.reload({waitUntil: 'load'});
        await page.waitForFunction(() => window.zembrola && window.zembrola.frames > 0, {timeout: 20000});
      }
      // Refitted to the scale: the canvas's box is the size it is shown at.
      const canvas = await page.$('#zembrola');
      const fitted = async () => { const b = await canvas.boundingBox(); return Math.abs(b.width - shown) < 0.05 && b; };
      const b = await until(fitted, 10000) || await canvas.boundingBox();
      await nextframe();
      // The browser decodes its own screenshot of the canvas and a margin of
      // the page around it. The canvas is what differs from the page's
      // background: it must be 512 k device pixels across and every 4 x 4
      // cell of the picture a uniform block of 4k x 4k. At a fractional
      // scale the canvas's box is no whole number of CSS pixels, and Chromium
      // blends the device pixel just outside each edge with the page: that
      // frame is left out. The marker's two dots may each break a cell.
      // The clip's corners at even CSS pixels: whole device pixels at 1.5 too.
      const even = (v) => 2 * Math.floor(v / 2);
      const clip = {x: even(b.x) - 2, y: even(b.y) - 2};
      clip.width = even(b.x + b.width) + 4 - clip.x;
      clip.height = even(b.y + b.height) + 4 - clip.y;
      // Judged once the page has refitted its picture to the scale (Firefox
      // tells it as a change of screen, a frame or more later): the box alone
      // is 512 CSS pixels at 1x and 2x alike.
      const judge = async () => {
        const shot = await page.screenshot({encoding: 'base64', clip});
        return await page.evaluate(async (decode, png, k, n) => {
          const c = await (0, eval)(`(${decode})`)(png);
          const d = c.data;
          const background = (i) => d[i] === 16 && d[i + 1] === 16 && d[i + 2] === 20;
          let left = c.width, right = -1, top = c.height, bottom = -1;
          for (let y = 0; y < c.height; ++y) {
            for (let x = 0; x < c.width; ++x) {
              if (background((y * c.width + x) * 4)) continue;
              left = Math.min(left, x);
              right = Math.max(right, x + 1);
              top = Math.min(top, y);
              bottom = Math.max(bottom, y + 1);
            }
          }
          const r = {width: right - left, height: bottom - top, blended: false};
          if (r.width === n * k + 2 && r.height === n * k + 2) {
            r.blended = true;
            ++left;
            ++top;
          }
          const colours = new Set();
          const cell = 4 * k;
          r.mixed = 0;
          for (let by = top; by < top + n * k; by += cell) {
            for (let bx = left; bx < left + n * k; bx += cell) {
              const first = (by * c.width + bx) * 4;
              let same = true;
              for (let y = by; y < by + cell && same; ++y) {
                for (let x = bx; x < bx + cell; ++x) {
                  const i = (y * c.width + x) * 4;
                  if (d[i] !== d[first] || d[i + 1] !== d[first + 1] || d[i + 2] !== d[first + 2]) {
                    same = false;
                    break;
                  }
                }
              }
              if (!same) ++r.mixed;
              colours.add((d[first] << 16) | (d[first + 1] << 8) | d[first + 2]);
            }
          }
          r.colours = colours.size;
          return r;
        }, decodepng.toString(), shot, k, size);
      };
      const crisp = (r) => (r.width === size * k || r.blended) && r.height === r.width && r.mixed <= 2;
      let blocks = null;
      await until(async () => crisp(blocks = await judge()), 10000);
      check(Math.abs(b.width - shown) < 0.05 && Math.abs(b.height - shown) < 0.05 &&
            (blocks.width === size * k || blocks.blended) && blocks.height === blocks.width && blocks.mixed <= 2,
            `crisp at device scale ${ratio}`,
            `shown ${b.width.toFixed(2)} x ${b.height.toFixed(2)} CSS pixels, ${blocks.width} x ${blocks.height} device pixels` +
            `${blocks.blended ? ' with the blended frame' : ''}, ${blocks.mixed} cells not a uniform block, ${blocks.colours} colours`);

      // Whole CSS pixels, as WebDriver moves the pointer: the canvas pixel
      // under one is the one the page must find.
      const x = Math.round(b.x + (cx + 0.5) * b.width / size);
      const y = Math.round(b.y + (cy + 0.5) * b.height / size);
      // Counted in device pixels from the canvas's first one: CSS fractions
      // fall just short of a whole pixel.
      const device = (v, edge) => Math.floor(Math.floor(v * ratio - Math.round(edge * ratio) + 1 / 64) / k);
      cx = device(x, b.x);
      cy = device(y, b.y);
      await page.mouse.move(x, y);
      // The picture once the page has sampled the moved pointer: a frame has
      // drawn the marker beside the pixel under it (or the time is up, and
      // the marker is wherever the page put it).
      const beside = [`${cx - 2},${cy} ${cx + 2},${cy}`, `${cx},${cy - 2} ${cx},${cy + 2}`];
      const markernow = async () => (await look()).white.map(([wx, wy]) => `${wx},${wy}`).sort().join(' ');
      const marker = await until(async () => { const w = await markernow(); return beside.includes(w) && w; }, 10000) ||
        await markernow();
      // A page not loaded again may still push from the clicks above.
      if (marker === beside[1]) {
        await page.mouse.click(x, y, {button: 'middle'});
        await until(async () => await markernow() === beside[0], 10000);
      }
      await page.mouse.down({button: 'right'});
      // Bright cells in the quarters: top left, top right, bottom left, bottom right.
      const brightquarters = () => page.evaluate((n) => {
        const d = document.getElementById('zembrola').getContext('2d').getImageData(0, 0, n, n).data;
        const q = [0, 0, 0, 0];
        for (let i = 0; i < n * n; ++i) {
          if (d[i * 4 + 1] >= 60) q[(Math.floor(i / n) >= n / 2 ? 2 : 0) + (i % n >= n / 2 ? 1 : 0)]++;
        }
        return q;
      }, size);
      const mine = (cy >= size / 2 ? 2 : 0) + (cx >= size / 2 ? 1 : 0);
      const gathered = (q) => q.every((n, i) => i === mine || n < q[mine]);
      const quarters = await until(async () => { const q = await brightquarters(); return gathered(q) && q; }, 15000) ||
        await brightquarters();
      await page.mouse.up({button: 'right'});
      check(beside.includes(marker) && gathered(quarters),
            `the pointer lands under it at device scale ${ratio}`,
            `marker at ${marker} for ${cx},${cy}; bright pixels by quarter ${quarters.join(', ')}`);
    }

    check(errors.length === 0, 'no console errors', errors.join('; '));

    await smallscreens(browser, url);

    // An app to install: Chromium finds nothing missing (manifest, icons,
    // service worker). Firefox has no such check.
    if (chromium) {
      const cdp = await page.createCDPSession();
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, 'installable as an app', JSON.stringify(installabilityErrors));
      await cdp.detach();
    }

    // Kept for use offline: with nothing serving the page any more, a new tab
    // loads it and frames advance.
    const worker = await page.evaluate(async () => {
      const none = new Promise((resolve) => setTimeout(() => resolve(null), 10000));
      const registration = await Promise.race([navigator.serviceWorker.ready, none]);
      return {active: registration?.active?.state, controlled: !!navigator.serviceWorker.controller,
              caches: await caches.keys()};
    });
    await served.stop();
    const offline = await browser.newPage();
    let away = 'no frames';
    try {
      await offline.goto(url, {waitUntil: 'load'});
      await offline.waitForFunction(() => window.zembrola && window.zembrola.frames > 30, {timeout: 10000});
      away = `${await offline.evaluate(() => window.zembrola.frames)} frames`;
    } catch (e) {
      away = e.message;
    }
    await offline.close();
    check(worker.controlled && /^\d+ frames$/.test(away), 'a new tab loads the page offline',
          `${JSON.stringify(worker)}; offline: ${away}`);

    // A new build reaches a returning visitor: the same origin serves another
    // build (another file, and so another cache name). After one reload the
    // page runs the new files; once the browser has looked for a new worker,
    // the new build is the one kept and the old cache is gone. The page asks
    // for that look at every load, but the browser now and then lets it find
    // nothing (seen in Chromium and Firefox on a loaded machine, the next
    // look finding it), so the test asks once more itself.
    const rebuilt = fs.mkdtempSync(path.join(os.tmpdir(), 'zembrola-rebuilt-'));
    try {
      fs.cpSync(folder, rebuilt, {recursive: true});
      const index = path.join(rebuilt, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="rebuilt">\n<title>'));
      const script = path.join(rebuilt, 'serviceworker.js');
      fs.writeFileSync(script, fs.readFileSync(script, 'utf8').replace(/'zembrola-[0-9a-f]+'/, "'zembrola-rebuilt'"));
      served.folder = rebuilt;
      await served.start();
      await page.reload({waitUntil: 'load'});
      await page.waitForFunction(() => window.zembrola?.frames > 0, {timeout: 10000}).catch(() => {});
      check(await page.evaluate(() => !!document.querySelector('meta[name="build"]')), 'a reload runs the new build');
      const update = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration.update().then(() => 'looked', (e) => e.message);
      }).catch((e) => e.message);
      let now = null;
      for (const until = Date.now() + 15000; Date.now() < until; await sleep(200)) {
        now = await page.evaluate(async () => {
          const names = await caches.keys();
          const index = names.length === 1 ? await (await caches.open(names[0])).match('index.html') : null;
          return {caches: names, kept: !!index && (await index.text()).includes('<meta name="build"')};
        }).catch(() => ({caches: [], kept: false}));
        if (now.kept && now.caches.join() === 'zembrola-rebuilt') break;
      }
      check(now.kept && now.caches.join() === 'zembrola-rebuilt', 'the new build replaces the kept one',
            `before ${worker.caches.join()}, after ${now.caches.join() || 'none'}, ` +
            `${now.kept ? 'the new index.html kept' : 'not the new index.html kept'} (${update})`);
    } finally {
      fs.rmSync(rebuilt, {recursive: true, force: true});
    }

    // When the program cannot start, the page says why in the middle of a
    // phone's screen, and shows no canvas: without its WebAssembly (the
    // server answers 404), or without a canvas of the name the program looks
    // for (its own message, from its failure to open the window).
    const failures = [
      {what: 'the WebAssembly missing', change: (copy) => fs.rmSync(path.join(copy, 'zembrola.wasm')),
       says: /^Zembrola could not start/},
      {what: 'no canvas for the program', says: /^Zembrola could not start: cannot open the window: .*canvas/,
       change: (copy) => {
         const index = path.join(copy, 'index.html');
         fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<canvas id="zembrola"', '<canvas id="renamed"'));
       }},
    ];
    for (const {what, change, says} of failures) {
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zembrola-broken-'));
      const broken = new site(copy);
      const tab = await browser.newPage();
      try {
        fs.cpSync(folder, copy, {recursive: true});
        change(copy);
        await broken.start();
        await tab.setViewport({width: 360, height: 640});
        await tab.goto(broken.url, {waitUntil: 'load'});
        await tab.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 10000}).catch(() => {});
        const shown = await tab.evaluate(() => {
          const m = document.getElementById('message');
          const r = m.getBoundingClientRect();
          const c = document.querySelector('canvas').getBoundingClientRect();
          return {text: m.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom,
                  canvas: c.width * c.height, width: innerWidth, height: innerHeight};
        });
        const middle = (shown.left + shown.right) / 2;
        check(says.test(shown.text) && shown.left >= 0 && shown.right <= shown.width && Math.abs(middle - shown.width / 2) <= 1 &&
              shown.top >= 0 && shown.bottom <= shown.height && shown.canvas === 0,
              `says so in the middle of the page: ${what}`, JSON.stringify(shown));
      } finally {
        await tab.close();
        await broken.stop();
        fs.rmSync(copy, {recursive: true, force: true});
      }
    }

    await offlineaddresses(browser, served);
  }, engine);
} catch (e) {
  check(false, 'the scenario ran to its end', e.stack || String(e));
}
if (failures.length > 0) {
  console.log(`${failures.length} check(s) failed: ${failures.join(', ')}`);
  process.exit(1);
}
