// What the browser tests and the browser benchmark share: Faltwerk's static
// site served on the loopback interface only, headless Chromium and headless
// Firefox.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.fwk': 'text/plain', '.doc': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

// The precompressed copies that `make web` writes (FILE.br, FILE.gz), as a server
// with brotli_static and gzip_static sends them: the best one the request
// accepts, with Content-Encoding; the file itself otherwise.
function encoded(file, accept) {
  const accepted = new Set((accept || '').split(',').map((part) => part.trim().split(/\s*;\s*/))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q)).map(([coding]) => coding));
  for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.has(coding) && fs.existsSync(file + ext)) return { coding, file: file + ext };
  }
  return { coding: null, file };
}

// Serves root on 127.0.0.1 at a free port; extra maps a path prefix such
// as '/__expected/' to another folder; compressed: false sends every file
// as it is. Resolves to { origin, close }.
export async function serveSite(root, extra = {}, { compressed = true } = {}) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    let base = root;
    let rest = url;
    for (const [prefix, dir] of Object.entries(extra)) {
      if (url.startsWith(prefix)) [base, rest] = [dir, url.slice(prefix.length)];
    }
    const file = path.join(base, rest);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const sent = encoded(file, compressed ? req.headers['accept-encoding'] : '');
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (compressed) headers.Vary = 'Accept-Encoding';
    if (sent.coding) headers['Content-Encoding'] = sent.coding;
    res.writeHead(200, headers);
    fs.createReadStream(sent.file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Debian's chromium, headless; as root it needs --no-sandbox. The machine
// has no network beyond its package mirrors, so nothing may call home.
export function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// Debian's Firefox ESR, headless, driven over WebDriver BiDi (it has no
// CDP). puppeteer's profile already keeps it from updating and reporting;
// these also keep it off the network.
export const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

export function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    extraPrefsFirefox: {
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
}
