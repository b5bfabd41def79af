// What the browser tests and the browser benchmark share: the page's folder
// served from 127.0.0.1, and Debian's Chromium or Firefox ESR, headless, with
// a profile of its own. puppeteer-core drives them (Chromium over its own
// protocol, Firefox over WebDriver BiDi) and never downloads a browser.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const size = 512;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Asks until the answer is truthy or the deadline passes (long enough for a
// loaded machine, where a browser may show few frames a second), and returns
// the last answer either way, for the check to judge and show.
export async function until(ask, ms = 20000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const answer = await ask();
    if (answer || Date.now() >= deadline) return answer;
    await sleep(50);
  }
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// A folder served on a port of 127.0.0.1 only. It can stop and start again on
// the same port (the same origin, as for a returning visitor), serving
// another folder meanwhile.
export class site {
  constructor(folder) {
    this.folder = folder;
    this.port = 0;
    this.server = null;
  }

  get url() { return `http://127.0.0.1:${this.port}/`; }

  start() {
    this.server = http.createServer((request, response) => {
      const root = path.resolve(this.folder);
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
      if (!file.startsWith(root)) {
        response.writeHead(404).end();
        return;
      }
      // Read whole before answering: a folder removed while a late request
      // is on its way (the browser's worker asks for itself) gets a 404, not
      // a failed stream that would end the test.
      fs.readFile(file, (error, data) => {
        if (error) {
          response.writeHead(404).end();
          return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
      });
    });
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.port, '127.0.0.1', () => {
        this.port = this.server.address().port;
        resolve();
      });
    });
  }

  // Nothing answers any more, not even on a connection kept open.
  stop() {
    if (!this.server) return Promise.resolve();
    const server = this.server;
    this.server = null;
    return new Promise((resolve) => {
      server.close(() => resolve());
      server.closeAllConnections();
    });
  }
}

// Run in the page (its source goes there as text): the pixels of a PNG
// screenshot, decoded by the browser itself, as {width, height, data} with
// data as ImageData's bytes R, G, B, A.
export function decodepng(png) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      resolve({width: c.width, height: c.height, data: g.getImageData(0, 0, c.width, c.height).data});
    };
    image.onerror = () => reject(new Error('the screenshot is no PNG'));
    image.src = 'data:image/png;base64,' + png;
  });
}

export const engines = ['chromium', 'firefox'];

// A test's checks: check() prints each with what was seen, and finish() ends
// the run with status 1 and the list of those that failed, if any did.
export function checklist() {
  const failed = [];
  return {
    check(ok, what, detail = '') {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
      if (!ok) failed.push(what);
    },
    finish() {
      if (failed.length === 0) return;
      console.log(`${failed.length} check(s) failed: ${failed.join(', ')}`);
      process.exit(1);
    },
  };
}

// The browser, headless unless told (`headless: false`: a window on the X
// display in $DISPLAY, the size its flags in `args` give, no emulated
// viewport), with the profile folder given.
export function launch(engine, profile, {headless = true, args: flags = []} = {}) {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi',
      executablePath: process.env.ZEMBROLA_FIREFOX || '/usr/bin/firefox-esr',
      headless: true, userDataDir: profile,
    });
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', ...flags];
  // Its sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.ZEMBROLA_CHROMIUM || '/usr/bin/chromium',
    headless, userDataDir: profile, args, defaultViewport: headless ? undefined : null,
  });
}

// Runs `scenario(page, url, browser, served)` with the folder served and the
// browser up (`engine`, Chromium unless told; `options` as launch takes
// them), and stops both afterwards, whatever happens.
export async function withpage(folder, scenario, engine = 'chromium', options = {}) {
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no index.html in the page folder '${folder}'`);
  }
  const served = new site(folder);
  await served.start();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `zembrola-${engine}-`));
  let browser;
  try {
    browser = await launch(engine, profile, options);
    const page = await browser.newPage();
    if (options.headless !== false) await page.setViewport({width: 800, height: 800, hasTouch: true});
    return await scenario(page, served.url, browser, served);
  } finally {
    if (browser) await browser.close();
    await served.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The canvas as the screen shows it, from a screenshot of the viewport in
// device pixels: its edges (the first and last columns and rows, near where
// its box says, that differ from the page's background; a device pixel of
// blend with the page on each side, as Chromium paints a box at fractions of
// a device pixel, counts as outside), how many of the picture's 4 x 4 cells
// are no uniform block of 4k x 4k device pixels, and the white device pixels
// over it (the marker), all in device pixels of the viewport.
export async function canvasonscreen(page, k) {
  const shot = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (decode, png, k, n) => {
    const c = await (0, eval)(`(${decode})`)(png);
    const d = c.data;
    const box = document.getElementById('zembrola').getBoundingClientRect();
    const ratio = devicePixelRatio;
    const rgb = (x, y) => { const i = (y * c.width + x) * 4; return [d[i], d[i + 1], d[i + 2]]; };
    const page = (x, y) => { const [r, g, b] = rgb(x, y); return r === 16 && g === 16 && b === 20; };
    const near = (v) => [Math.max(0, Math.round(v) - 3), Math.round(v) + 3];
    const edges = (from, to, at, across) => {
      const lit = [];
      for (let v = from; v <= to; ++v) if (!page(across ? v : at, across ? at : v)) lit.push(v);
      return lit;
    };
    const middley = Math.round((box.top + box.height / 2) * ratio);
    const middlex = Math.round((box.left + box.width / 2) * ratio);
    const xs = edges(near(box.left * ratio)[0], near(box.right * ratio)[1], middley, true);
    const ys = edges(near(box.top * ratio)[0], near(box.bottom * ratio)[1], middlex, false);
    const r = {left: xs[0], right: xs[xs.length - 1] + 1, top: ys[0], bottom: ys[ys.length - 1] + 1, blended: false};
    // A blended edge pixel is neither the page nor the picture: half way.
    if (r.right - r.left === n * k + 2 || r.bottom - r.top === n * k + 2) {
      r.blended = true;
      r.left += 1; r.right -= 1; r.top += 1; r.bottom -= 1;
    }
    r.width = r.right - r.left;
    r.height = r.bottom - r.top;
    r.mixed = 0;
    r.where = [];  // the first few of them, from the canvas's corner
    r.white = [];
    const cell = 4 * k;
    for (let y = r.top; y < r.bottom; ++y) {
      for (let x = r.left; x < r.right; ++x) {
        const [red, green, blue] = rgb(x, y);
        if (red === 255 && green === 255 && blue === 255) r.white.push([x, y]);
      }
    }
    if (r.width === n * k && r.height === n * k) {
      const words = new Uint32Array(d.buffer);
      for (let by = r.top; by < r.bottom; by += cell) {
        for (let bx = r.left; bx < r.right; bx += cell) {
          const first = words[by * c.width + bx];
          let same = true;
          for (let y = by; y < by + cell && same; ++y) {
            for (let x = bx; x < bx + cell && same; ++x) same = words[y * c.width + x] === first;
          }
          if (!same) {
            ++r.mixed;
            if (r.where.length < 8) r.where.push(`${bx - r.left},${by - r.top}`);
          }
        }
      }
    }
    return r;
  }, decodepng.toString(), shot, k, size);
}
