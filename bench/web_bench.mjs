// Faltwerk in headless Chromium, measured: the download (faltwerk.js and
// faltwerk.wasm, and the full program's, gzipped and with brotli), the first frame after navigation (median of
// [runs] cold starts, served with and without the precompressed files, on
// the loopback and on an emulated Fast 3G link; and warm, a second visit
// served by the service worker, and the same visit's floor on this machine),
// the bytes that came before the first frame, whole headless-mode runs in WebAssembly against the
// native binary (medians of [runs]; the time of a run that only computes is
// its CPU time), the pace of a Novice slide in the page, and the CPU the
// tab costs while the program waits at its main menu.
// Usage: node bench/web_bench.mjs build-web build/faltwerk [runs]
// (needs tests/web/node_modules: make web). FWK_ONLY_IDLE=1 measures only
// the idle tab; FWK_IDLE_SECONDS sets how long each measurement lasts (10).
// FWK_LOAD_ONLY=1 measures the loading alone, FWK_SKIP_PACE=1 all but the
// slide's pace.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const { launchChromium, serveSite } = await import(
  new URL('../tests/web/site.mjs', import.meta.url).href);

const [site, nativeBinary] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const runs = Number(process.argv[4] || 5);  // [runs]
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];

// The program the page loads, and the full one it loads only for --headless,
// --csv and --cases.
for (const program of ['faltwerk', 'faltwerk-full']) {
  let total = 0;
  for (const f of [`${program}.js`, `${program}.wasm`]) {
    const bytes = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    total += br;
    console.log(`${f}: ${bytes.length} bytes, ${gz} gzipped, ${br} with brotli`);
  }
  console.log(`${program}: ${(total / 1024).toFixed(1)} KB with brotli`);
}

// Two pages of the same site that do almost nothing, for the warm start's
// floor on this machine (served in the service worker's scope, so a visit
// to them goes through it as the page's does): one only paints a picture
// into a canvas; the other only fetches faltwerk.wasm (from the worker's
// cache), compiles it and makes an instance of it with imports that do
// nothing, and runs none of it.
const floorPages = fs.mkdtempSync(path.join(os.tmpdir(), 'faltwerk-floor-'));
process.on('exit', () => fs.rmSync(floorPages, { recursive: true, force: true }));
const floorPage = (script) => '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>floor</title>' +
  '</head><body><canvas id="c" width="640" height="350"></canvas><script>' +
  'window.faltwerk = { firstFrame: null };' +
  'const shown = () => { const c = document.getElementById("c").getContext("2d");' +
  'c.fillStyle = "#55f"; c.fillRect(0, 0, 320, 350); window.faltwerk.firstFrame = performance.now(); };' +
  script + '</script></body></html>';
fs.writeFileSync(path.join(floorPages, 'canvas.html'), floorPage('shown();'));
fs.writeFileSync(path.join(floorPages, 'wasm.html'), floorPage(
  'WebAssembly.compileStreaming(fetch("../faltwerk.wasm")).then((m) => {' +
  '  const imports = {};' +
  '  for (const i of WebAssembly.Module.imports(m)) {' +
  '    const made = i.kind === "function" ? () => 0 : i.kind === "memory" ? new WebAssembly.Memory({ initial: 256 })' +
  '      : i.kind === "table" ? new WebAssembly.Table({ initial: 1024, element: "anyfunc" })' +
  '      : new WebAssembly.Global({ value: "i32", mutable: true }, 0);' +
  '    (imports[i.module] ||= {})[i.name] = made;' +
  '  }' +
  '  return WebAssembly.instantiate(m, imports);' +
  '}).then(shown);'));
const server = await serveSite(site, { '/floor/': floorPages });
const browser = await launchChromium();

async function page(query, origin = server.origin, prepare) {
  const ctx = await browser.createBrowserContext();  // a cold cache each time
  const p = await ctx.newPage();
  if (prepare) await prepare(p);
  await p.goto(`${origin}/index.html${query}`);
  return { ctx, p };
}

// The tab's CPU while the program waits at its main menu, a key having been
// pressed (which lets the page's audio start): medians of [runs] stretches
// of FWK_IDLE_SECONDS, each after 3 s of settling. Chromium's own list of
// its processes (SystemInfo.getProcessInfo) says which process is which;
// their CPU time comes from /proc (every thread's run time in
// /proc/PID/task/*/schedstat, in nanoseconds). The tab's renderer is the
// one whose time rises by a 500 ms spin in the page; "all renderers" adds
// the browser's other ones (its blank first page, spares). The audio line
// is Chromium's audio service. The main thread's busy time is CDP's
// Performance metric TaskDuration.
async function idleCpu() {
  const seconds = Number(process.env.FWK_IDLE_SECONDS || 10);
  const cdp = await browser.target().createCDPSession();
  const threadsNs = (pid) => {
    let ns = 0;
    try {
      for (const t of fs.readdirSync(`/proc/${pid}/task`)) {
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${t}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch (e) {
      // the process or a thread has just ended
    }
    return ns;
  };
  const processes = async () => {
    const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
    return new Map(processInfo.map((p) => [p.id, { type: p.type, ns: threadsNs(p.id) }]));
  };
  const used = (before, after, which) => {
    let ns = 0;
    for (const [pid, q] of after) if (which(pid, q.type)) ns += q.ns - (before.get(pid)?.ns || 0);
    return ns;
  };
  const shares = { "the tab's renderer": [], audio: [], 'the tab and audio': [], 'all renderers': [], 'main thread': [] };
  let audioSeen = false;
  for (let i = 0; i < runs; i++) {
    const { ctx, p } = await page('');
    await p.waitForFunction(() => window.faltwerk.keyWaits > 0, { polling: 50 });
    const waits = await p.evaluate(() => window.faltwerk.keyWaits);
    await p.keyboard.press('Space');  // the information screen goes; the main menu waits
    await p.waitForFunction((n) => window.faltwerk.keyWaits > n, { polling: 50 }, waits);
    await new Promise((r) => setTimeout(r, 1000));  // processes still starting settle
    const spinBefore = await processes();
    await p.evaluate(() => {
      for (const end = performance.now() + 500; performance.now() < end;);
    });
    const spinAfter = await processes();
    let tab = null;
    for (const [pid, q] of spinAfter) {
      // (a renderer started meanwhile, a spare, has all its start-up here)
      if (q.type !== 'renderer' || !spinBefore.has(pid)) continue;
      const grew = q.ns - spinBefore.get(pid).ns;
      if (!tab || grew > tab.grew) tab = { pid, grew };
    }
    if (tab.grew < 250e6) console.log(`  (the tab's renderer is uncertain: ${tab.grew / 1e6} ms for a 500 ms spin)`);
    await new Promise((r) => setTimeout(r, 2000));
    const metrics = await p.createCDPSession();
    await metrics.send('Performance.enable');
    const taskTime = async () => (await metrics.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const before = await processes();
    const task0 = await taskTime();
    const t0 = process.hrtime.bigint();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const task1 = await taskTime();
    const after = await processes();
    const wallNs = Number(process.hrtime.bigint() - t0);
    const share = (ns) => (100 * ns) / wallNs;
    const tabNs = used(before, after, (pid) => pid === tab.pid);
    const audioNs = used(before, after, (pid, type) => /audio/i.test(type));
    audioSeen ||= [...after.values()].some((q) => /audio/i.test(q.type));
    shares["the tab's renderer"].push(share(tabNs));
    shares.audio.push(share(audioNs));
    shares['the tab and audio'].push(share(tabNs + audioNs));
    shares['all renderers'].push(share(used(before, after, (pid, type) => type === 'renderer')));
    shares['main thread'].push((100 * (task1 - task0) * 1e9) / wallNs);
    await ctx.close();
  }
  if (!audioSeen) console.log('(no audio service ran: this machine has no audio)');
  for (const [k, xs] of Object.entries(shares)) {
    console.log(`idle at the main menu, ${k}: median ${median(xs).toFixed(3)} % of a core over ${seconds} s ` +
      `(${xs.map((x) => x.toFixed(3)).join(', ')})`);
  }
}

if (process.env.FWK_ONLY_IDLE) {
  await idleCpu();
  await browser.close();
  server.close();
  process.exit(0);
}

// What came before the first frame, as the page's Resource Timing saw it:
// milliseconds after navigation, bytes on the wire (bodies as sent, maybe
// compressed) and their names.
const beforeFirstFrame = () => {
  const at = window.faltwerk.firstFrame;
  const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .filter((e) => e.responseEnd <= at);
  return { at, bytes: all.reduce((n, e) => n + e.encodedBodySize, 0),
    names: all.map((e) => e.name.replace(/^.*\//, '')) };
};

// Cold starts: the default page (examples/pulse_and_exponential.fwk).
// Fast 3G as DevTools once defined it, here: 1.6 Mbps down, 750 Kbps up,
// 150 ms round trip per request.
const FAST_3G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const plain = await serveSite(site, {}, { compressed: false });
const colds = [
  { what: 'served compressed', origin: server.origin },
  { what: 'served as they are', origin: plain.origin },
  { what: 'compressed, Fast 3G', origin: server.origin, network: FAST_3G },
];
// In turns, so that the browser's own warming up weighs on none in particular.
for (let i = 0; i < runs; i++) {
  for (const cold of colds) {
    const { ctx, p } = await page('', cold.origin, cold.network && (async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', cold.network);
    }));
    await p.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10, timeout: 60000 });
    cold.seen = await p.evaluate(beforeFirstFrame);
    (cold.frames ||= []).push(cold.seen.at);
    await ctx.close();
  }
}
for (const { what, frames, seen } of colds) {
  console.log(`first frame after navigation, cold, ${what}: median ${median(frames).toFixed(0)} ms ` +
    `(${frames.map((t) => t.toFixed(0)).join(', ')}); before it ${(seen.bytes / 1024).toFixed(1)} KB: ` +
    seen.names.join(' '));
}
plain.close();

// Warm: the second visit in one profile, once the service worker keeps the
// site (each run a fresh profile, visited once before): at once, and 5 s
// after the first visit's first frame, by when V8 has cached the compiled
// code of the program's functions that ran often (it writes that cache a
// while after their last optimisation; until then every visit compiles each
// function on its first call).
for (const gap of [0, 5000]) {
  const frames = [];
  for (let i = 0; i < runs; i++) {
    const { ctx, p } = await page('');
    await p.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10 });
    await p.evaluate(() => navigator.serviceWorker.ready);
    if (gap) await new Promise((resolve) => setTimeout(resolve, gap));
    const again = await ctx.newPage();
    await p.close();
    await again.goto(`${server.origin}/index.html`);
    await again.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10 });
    frames.push(await again.evaluate(() => window.faltwerk.firstFrame));
    await ctx.close();
  }
  console.log(`first frame after navigation, warm (second visit${gap ? ` ${gap / 1000} s after the first` : ''}, ` +
    `from the service worker): median ${median(frames).toFixed(0)} ms (${frames.map((t) => t.toFixed(0)).join(', ')})`);
}
// The floor: the same second visit, to the two pages above instead of the
// page, in turns.
{
  const floors = { canvas: [], wasm: [] };
  for (let i = 0; i < runs; i++) {
    for (const [name, frames] of Object.entries(floors)) {
      const { ctx, p } = await page('');
      await p.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10 });
      await p.evaluate(() => navigator.serviceWorker.ready);
      const again = await ctx.newPage();
      await p.close();
      await again.goto(`${server.origin}/floor/${name}.html`);
      await again.waitForFunction(() => window.faltwerk.firstFrame !== null, { polling: 10 });
      frames.push(await again.evaluate(() => window.faltwerk.firstFrame));
      await ctx.close();
    }
  }
  for (const [name, frames] of Object.entries(floors)) {
    console.log(`the floor, warm: a page of the site that ${name === 'canvas' ? 'only paints into a canvas'
      : 'only compiles faltwerk.wasm and makes an instance'}: median ${median(frames).toFixed(0)} ms ` +
      `(${frames.map((t) => t.toFixed(0)).join(', ')})`);
  }
}
if (process.env.FWK_LOAD_ONLY) {  // the loading alone
  await browser.close();
  server.close();
  process.exit(0);
}

// Whole headless runs (a virtual clock: no waiting): the define menu's seven
// shapes, the information screen and N Novice convolutions with their
// slides, for N = 1 and 40. The difference of the two gives the cost of one
// convolution once the browser has compiled the program's hot functions to
// optimized code; the whole 40-convolution run includes that warm-up.
const examples = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../examples');
function runArgs(n) {
  const keys = 'sxi<esc>sxr<esc>sxt<esc>sxu<esc>sxl<esc>sxe<esc>sxs<esc><esc>g <esc>' +
    ' e  <idle> <idle>  '.repeat(n) + ' qq';
  return ['--headless', '--keys', keys, '-md', 'examples/pulse_and_exponential.fwk'];
}
const times = { native: {}, wasm: {} };
for (const n of [1, 40]) {
  const args = runArgs(n);
  const native = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    execFileSync(nativeBinary, args.map((a) => a.replace(/^examples\//, examples + '/')), { stdio: 'ignore' });
    native.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  const wasm = [];
  for (let i = 0; i < runs; i++) {
    const { ctx, p } = await page('?' + args.map((a) => 'a=' + encodeURIComponent(a)).join('&'));
    await p.waitForFunction(() => window.faltwerk.ended !== null, { polling: 10, timeout: 120000 });
    const s = await p.evaluate(() => window.faltwerk);
    if (s.status !== 0) console.log(`  the run ended with status ${s.status}: ${s.output.join(' | ')}`);
    wasm.push(s.ended - s.started);
    await ctx.close();
  }
  times.native[n] = median(native);
  times.wasm[n] = median(wasm);
  console.log(`headless run of ${n} convolution(s): native median ${times.native[n].toFixed(1)} ms ` +
    `(the process, start-up included), wasm median ${times.wasm[n].toFixed(1)} ms (main to exit): ` +
    `${(times.wasm[n] / times.native[n]).toFixed(2)}x`);
}
const perNative = (times.native[40] - times.native[1]) / 39;
const perWasm = (times.wasm[40] - times.wasm[1]) / 39;
console.log(`one convolution once warm: native ${perNative.toFixed(2)} ms, wasm ${perWasm.toFixed(2)} ms: ` +
  `${(perWasm / perNative).toFixed(2)}x`);

await idleCpu();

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
