// Faltwerk in headless Chromium, measured: the download (faltwerk.js and
// faltwerk.wasm, gzipped), the first frame after navigation (median of 5
// cold starts), the CPU time of a whole headless-mode run in WebAssembly
// against the native binary (medians of 5), and the pace of a Novice slide
// in the page.
// Usage: node bench/web_bench.mjs build-web build/faltwerk [runs]
// (needs tests/web/node_modules: make web)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const { launchChromium, serveSite } = await import(
  new URL('../tests/web/site.mjs', import.meta.url).href);

const [site, nativeBinary] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const runs = Number(process.argv[4] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];

let total = 0;
for (const f of ['faltwerk.js', 'faltwerk.wasm']) {
  const gz = zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  total += gz;
  console.log(`${f}: ${fs.statSync(path.join(site, f)).size} bytes, ${gz} gzipped`);
}
console.log(`download: ${(total / 1024).toFixed(1)} KB gzipped`);

const server = await serveSite(site);
const browser = await launchChromium();

async function page(query) {
  const ctx = await browser.createBrowserContext();  // a cold cache each time
  const p = await ctx.newPage();
  await p.goto(`${server.origin}/index.html${query}`);
  return { ctx, p };
}

const firstFrames = [];
for (let i = 0; i < runs; i++) {
  const { ctx, p } = await page('');
  await p.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10 });
  firstFrames.push(await p.evaluate(() => window.faltwerk.firstFrame));
  await ctx.close();
}
console.log(`first frame after navigation: median ${median(firstFrames).toFixed(0)} ms ` +
  `(${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

// A whole run: the define menu's seven shapes, the information screen and
// ten Novice convolutions with their slides, headless (a virtual clock: no
// waiting).
const keys = 'sxi<esc>sxr<esc>sxt<esc>sxu<esc>sxl<esc>sxe<esc>sxs<esc><esc>g <esc>' +
  ' e  <idle> <idle>  '.repeat(10) + ' qq';
const args = ['--headless', '--keys', keys, '-md', 'examples/pulse_and_exponential.fwk'];
const examples = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../examples');
const native = [];
for (let i = 0; i < runs; i++) {
  const t0 = process.hrtime.bigint();
  execFileSync(nativeBinary, args.map((a) => a.replace(/^examples\//, examples + '/')), { stdio: 'ignore' });
  native.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
const wasm = [];
for (let i = 0; i < runs; i++) {
  const { ctx, p } = await page('?' + args.map((a) => 'a=' + encodeURIComponent(a)).join('&'));
  await p.waitForFunction(() => window.faltwerk.ended !== null, { polling: 10, timeout: 60000 });
  const s = await p.evaluate(() => window.faltwerk);
  if (s.status !== 0) console.log(`  the run ended with status ${s.status}: ${s.output.join(' | ')}`);
  wasm.push(s.ended - s.started);
  await ctx.close();
}
console.log(`headless run: native median ${median(native).toFixed(1)} ms (process, start-up included), ` +
  `wasm median ${median(wasm).toFixed(1)} ms (main to exit): ${(median(wasm) / median(native)).toFixed(2)}x`);

if (process.env.FWK_SKIP_PACE) process.exit(0);
// The pace of a Novice slide of a unit pulse over another (650 steps, 11.7 s).
{
  const { ctx, p } = await page('?a=--report-pace&a=--keys&a=' + encodeURIComponent('  <idle> <idle>  qq') +
    '&a=-dn&a=-me&a=examples/rectangular_pulse.fwk');
  await p.waitForFunction(() => window.faltwerk.output.some((l) => l.includes('slide of')),
    { polling: 100, timeout: 60000 });
  console.log(`browser slide: ${await p.evaluate(() => window.faltwerk.output.find((l) => l.includes('slide of')))}`);
  await ctx.close();
}
await browser.close();
server.close();
