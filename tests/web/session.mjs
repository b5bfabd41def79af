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

// The browser, headless, with the profile folder given.
export function launch(engine, profile) {
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi',
      executablePath: process.env.ZEMBROLA_FIREFOX || '/usr/bin/firefox-esr',
      headless: true, userDataDir: profile,
    });
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Its sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.ZEMBROLA_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args,
  });
}

// Runs `scenario(page, url, browser, served)` with the folder served and the
// browser up (`engine`, Chromium unless told), and stops both afterwards,
// whatever happens.
export async function withpage(folder, scenario, engine = 'chromium') {
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no index.html in the page folder '${folder}'`);
  }
  const served = new site(folder);
  await served.start();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `zembrola-${engine}-`));
  let browser;
  try {
    browser = await launch(engine, profile);
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 800, hasTouch: true});
    return await scenario(page, served.url, browser, served);
  } finally {
    if (browser) await browser.close();
    await served.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}
