// What the browser test and the browser benchmark share: the page's folder
// served from 127.0.0.1, and Debian's Chromium, headless, with a profile of
// its own. puppeteer-core drives it and never downloads a browser.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const size = 512;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png'};

// Serves the folder on a free port of 127.0.0.1 only.
export function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs `scenario(page, url)` with the folder served and the browser up, and
// stops both afterwards, whatever happens.
export async function withpage(folder, scenario) {
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    throw new Error(`no index.html in the page folder '${folder}'`);
  }
  const server = await serve(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zembrola-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.ZEMBROLA_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      userDataDir: profile,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 800, hasTouch: true});
    return await scenario(page, `http://127.0.0.1:${server.address().port}/`, browser);
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}
