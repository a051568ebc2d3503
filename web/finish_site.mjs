// The last step of `make web`, once the program and the page are in the
// site: draws the app's icons, writes the service worker with the files it
// keeps for offline use and the build they make up, and writes .gz and .br
// copies of every file that compresses, for servers that send them as they
// are (see README).
// Usage: node web/finish_site.mjs SITE
// Run again after a change to any file of the site (the build does).
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const site = path.resolve(process.argv[2] || '.');
const here = path.dirname(new URL(import.meta.url).pathname);

// Writes a file only when its bytes change, so a build that changed
// nothing leaves the site (and its times) alone.
function write(name, data) {
  const file = path.join(site, name);
  const bytes = Buffer.from(data);
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

// ---- the icons: the pulse x and the exponential h above, their
// convolution y = x * h below, in the program's colours on its black.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function png(size, rgba) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits per channel, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// In a unit square (y down): which colour covers a point, or null outside
// the rounded tile.
const TAU = 0.09;
const yOf = (t) => (t < 0 ? 0 : t < 0.3 ? 1 - Math.exp(-t / TAU) : (1 - Math.exp(-0.3 / TAU)) * Math.exp(-(t - 0.3) / TAU));
function colourAt(u, v) {
  const r = 0.16;  // the tile's corners
  const cu = Math.min(Math.max(u, r), 1 - r);
  const cv = Math.min(Math.max(v, r), 1 - r);
  if ((u - cu) ** 2 + (v - cv) ** 2 > r * r) return null;
  const within = (a, lo, hi) => a >= lo && a < hi;
  // The axes, grey.
  if ((within(v, 0.455, 0.47) || within(v, 0.835, 0.85)) && within(u, 0.1, 0.9)) return [0xaa, 0xaa, 0xaa];
  // x: a unit pulse, yellow.
  if (within(u, 0.14, 0.36) && within(v, 0.18, 0.455)) return [0xff, 0xff, 0x55];
  // h: a falling exponential, cyan.
  if (within(u, 0.52, 0.88) && v < 0.455 && v >= 0.455 - 0.275 * Math.exp(-(u - 0.52) / TAU)) return [0x55, 0xff, 0xff];
  // y = x * h, green.
  if (within(u, 0.14, 0.88) && v < 0.835 && v >= 0.835 - 0.3 * yOf((u - 0.14) * 1.1)) return [0x55, 0xff, 0x55];
  return [0, 0, 0];
}
function icon(size) {
  const out = Buffer.alloc(size * size * 4);
  const n = 4;  // n x n samples a pixel
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0, 0];
      for (let i = 0; i < n; i++) {
        for (let j = 0; j < n; j++) {
          const c = colourAt((x + (i + 0.5) / n) / size, (y + (j + 0.5) / n) / size);
          if (!c) continue;
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
          sum[3] += 255;
        }
      }
      const covered = sum[3] / 255;
      const at = (y * size + x) * 4;
      for (let k = 0; k < 3; k++) out[at + k] = covered ? Math.round(sum[k] / covered) : 0;
      out[at + 3] = Math.round(sum[3] / (n * n));
    }
  }
  return png(size, out);
}
for (const size of [192, 512]) write(`icon-${size}.png`, icon(size));

// ---- the scripts made small: where esbuild is installed (Debian's
// esbuild package), page.js and the programs' scripts lose their comments, spaces and
// long local names, which halves what the page downloads of them. The
// page's source, with its comments, is web/page.js. A script esbuild
// cannot read stays as it is (a file already made small comes out the same).
function minify(name) {
  const file = path.join(site, name);
  const made = spawnSync('esbuild', [file, '--minify', '--charset=utf8', '--log-level=error'],
    { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  if (made.error || made.status !== 0 || !made.stdout) return false;
  write(name, made.stdout);
  return true;
}
const scripts = ['page.js', 'faltwerk.js', 'faltwerk-full.js'];
if (scripts.filter(minify).length < scripts.length) console.log('finish_site: esbuild not found or failed: the scripts stay as they are');

// ---- the service worker: the site's files and the build they make up.
// The build is a hash of every file the worker keeps (names, sizes and
// bytes); the worker checks what it downloads against it, so a cache never
// holds files of two builds.
const list = (dir) => fs.readdirSync(path.join(site, dir)).filter((f) => f.endsWith('.fwk')).sort()
  .map((f) => `${dir}/${f}`);
const files = ['index.html', 'page.js', 'faltwerk.js', 'faltwerk.wasm', 'faltwerk-full.js',
  'faltwerk-full.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'guide.html', 'fwk.doc', ...list('examples')];
const hash = crypto.createHash('sha256');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(site, f));
  hash.update(`${f}\n${bytes.length}\n`);
  hash.update(bytes);
}
const build = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace("'@BUILD@'", JSON.stringify(build))
  .replace("['@FILES@']", JSON.stringify(files));
write('sw.js', worker);

// ---- compressed copies: gzip -9 and brotli at its best, kept only where
// they are smaller.
const compressible = [...files.filter((f) => !f.endsWith('.png')), 'sw.js'];
for (const f of compressible) {
  const bytes = fs.readFileSync(path.join(site, f));
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_MODE]: f.endsWith('.wasm') ? zlib.constants.BROTLI_MODE_GENERIC
        : zlib.constants.BROTLI_MODE_TEXT,
    },
  });
  for (const [ext, data] of [['.gz', gz], ['.br', br]]) {
    if (data.length < bytes.length) write(f + ext, data);
    else fs.rmSync(path.join(site, f + ext), { force: true });
  }
}
console.log(`site ${site}: build ${build}, ${files.length} files kept offline`);
