// What a browser test needs besides the site and the browser (site.mjs):
// checks that count failures, keys typed one at a time as the program takes
// them, the canvas compared with the native program's pictures, and the
// program's folder seen from the page. Written for any browser puppeteer
// drives, over CDP or WebDriver BiDi: nothing here needs CDP.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A test run's checks and pictures. work is a fresh folder; the pictures the
// canvas is compared with go to its expected/, which the site serves as
// /__expected/ (serveSite's extra).
export function testRun(nativeBinary, goldenDir) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'faltwerk-web-'));
  const expectedDir = path.join(work, 'expected');
  fs.mkdirSync(expectedDir);
  const run = {
    work,
    expectedDir,
    failures: 0,
    check(ok, what) {
      console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) run.failures++;
    },
    // A golden, by its file name.
    golden(name) {
      fs.copyFileSync(path.join(goldenDir, name), path.join(expectedDir, name));
      return name;
    },
    // The native program's last screen for these keys, run headless in a
    // folder holding these files: { name under /__expected/, dir }.
    nativeScreen(keys, args, files = {}) {
      const dir = fs.mkdtempSync(path.join(work, 'native-'));
      for (const [name, data] of Object.entries(files)) {
        fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
        fs.writeFileSync(path.join(dir, name), data);
      }
      try {
        execFileSync(nativeBinary, ['--headless', '--snap', 'snaps', '--keys', keys, ...args],
          { cwd: dir, stdio: 'pipe' });
      } catch (e) {
        if (e.status !== 3) throw e;  // the key script ended: the screen is kept
      }
      const shots = fs.readdirSync(path.join(dir, 'snaps')).sort();
      const name = `${path.basename(dir)}.png`;
      fs.copyFileSync(path.join(dir, 'snaps', shots[shots.length - 1]), path.join(expectedDir, name));
      return { name, dir };
    },
    // A slide's pace report from the browser (what --report-pace prints as
    // the slide ends) against the native program's for the same slide (its
    // start keys: two spaces, the scaling pass, a space), run headless: the
    // same steps, meant to take the same time, which the native program on
    // its virtual clock takes to the millisecond. The browser's clock is the
    // wall clock, which other tests running beside it hold up now and then:
    // how long the slide took there is for the caller to report, not check.
    expectNativePace(report, args) {
      const dir = fs.mkdtempSync(path.join(work, 'native-'));
      const r = spawnSync(nativeBinary,
        ['--headless', '--report-pace', '--keys', '  <idle> <idle>', ...args], { cwd: dir, encoding: 'utf8' });
      const native = (r.stderr || '').split('\n').find((l) => l.includes('slide of')) || '';
      const web = paceFigures(report), here = paceFigures(native);
      run.check(here !== null && here.took === here.meant,
        `natively, on the virtual clock, the slide takes exactly its intended time (${native})`);
      run.check(web !== null && here !== null && web.steps === here.steps && web.meant === here.meant,
        `in the browser, the native program's ${here && here.steps} steps, meant to take ${here && here.meant} ms`);
    },
    // The canvas settles on the picture (it may still be drawing), apart
    // from the rectangle skip if given; kept as NAME.actual.png in work when
    // it does not.
    async expectScreen(page, name, what, skip) {
      let count = -1;
      for (let tries = 0; tries < 50 && count !== 0; tries++) {
        if (tries) await sleep(100);
        count = await differences(page, name, tries === 49 ? work : null, skip);
      }
      run.check(count === 0, `${what}: canvas equals ${name}${count ? ` (${count} pixels differ)` : ''}`);
    },
    // Runs the tests (an object of named async functions; FWK_WEB_TEST picks
    // those whose name holds it), then ends the process: status 0 when every
    // check passed, 1 otherwise, the work folder kept for a look.
    async runAll(tests, done) {
      const only = process.env.FWK_WEB_TEST;
      for (const [name, test] of Object.entries(tests)) {
        if (only && !name.includes(only)) continue;
        console.log(name);
        try {
          await test();
        } catch (e) {
          run.check(false, `${name}: ${e.stack || e}`);
        }
      }
      await done();
      if (run.failures === 0) fs.rmSync(work, { recursive: true, force: true });
      else console.log(`${run.failures} check(s) failed; pictures and files are in ${work}`);
      process.exit(run.failures ? 1 : 0);
    },
  };
  return run;
}

// The figures of a pace report, "slide of N steps: meant M ms, took T ms":
// { steps, meant, took }, or null when it is not one.
function paceFigures(report) {
  const m = /slide of (\d+) steps: meant (\d+) ms, took (\d+) ms/.exec(report || '');
  return m ? { steps: Number(m[1]), meant: Number(m[2]), took: Number(m[3]) } : null;
}

export async function waitFor(page, fn, what, arg, timeout = 15000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    console.log(`  (gave up waiting for ${what})`);
    return false;
  }
}

// Presses the keys one by one; each must be taken by the program before the
// next goes, except where the program reads keys while it runs (a name
// being typed, the slide).
export async function type(page, keys, { settle = true } = {}) {
  for (const key of keys) {
    const before = await page.evaluate(() => window.faltwerk.keyWaits);
    if (key.length === 1) await page.keyboard.type(key);
    else await page.keyboard.press(key);
    if (settle) {
      await waitFor(page, (n) => window.faltwerk.keyWaits > n, `the key ${key} to be taken`, before);
    }
  }
}

// Runs an action that should make the program take a key, and waits until
// it has.
export async function takes(page, action, what) {
  const before = await page.evaluate(() => window.faltwerk.keyWaits);
  await action();
  return waitFor(page, (n) => window.faltwerk.keyWaits > n, what, before);
}

// How many pixels of the canvas differ from /__expected/NAME (-1: the
// picture is not 640 x 350), apart from those in the rectangle skip
// ({ left, top, right, bottom }, edges included) if given; the canvas is
// written to keepIn when any do.
export async function differences(page, name, keepIn, skip) {
  const diff = await page.evaluate(async (url, keep, skip) => {
    const blob = await (await fetch(url)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(640, 350).getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const want = c.getImageData(0, 0, 640, 350).data;
    const screen = document.getElementById('screen');
    const have = screen.getContext('2d').getImageData(0, 0, 640, 350).data;
    let count = 0;
    for (let i = 0; i < want.length; i += 4) {
      const x = (i / 4) % 640;
      const y = Math.floor(i / 4 / 640);
      if (skip && x >= skip.left && x <= skip.right && y >= skip.top && y <= skip.bottom) continue;
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) count++;
    }
    return { count, size: [bitmap.width, bitmap.height], actual: count && keep ? screen.toDataURL() : '' };
  }, `/__expected/${name}`, Boolean(keepIn), skip || null);
  if (diff.actual) {
    const out = path.join(keepIn, name.replace(/\.png$/, '.actual.png'));
    fs.writeFileSync(out, Buffer.from(diff.actual.split(',')[1], 'base64'));
    console.log(`  (the canvas is in ${out})`);
  }
  return diff.size[0] === 640 && diff.size[1] === 350 ? diff.count : -1;
}

// ---- the program's folder

// Hands the page a file as a file chooser or a drop would.
export async function sendUpload(page, given, data) {
  await page.evaluate((given, bytes) => {
    const input = document.getElementById('upload-file');
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], given));
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
  }, given, [...data]);
}

// The next thing the page says about an upload (stored, not stored, not
// uploaded); the messages said so far are forgotten.
export async function uploadSaid(page) {
  return page.evaluate(async () => {
    const m = window.faltwerk.messages;
    const about = (t) => /tored|Not uploaded/.test(t);
    for (let i = 0; i < 200 && !m.some(about); i++) await new Promise((r) => setTimeout(r, 20));
    const text = m.filter(about).pop();
    m.length = 0;
    return text;
  });
}

// A file in the program's folder as bytes, or null.
export async function folderFile(page, name) {
  const bytes = await page.evaluate((name) => {
    try {
      return [...Module.FS.readFile('/faltwerk/' + name)];
    } catch (e) {
      return null;
    }
  }, name);
  return bytes && Buffer.from(bytes);
}

// Saves the program's functions as NAME with 4 in the file menu (the
// program waits in the file menu before and after; the name entry polls
// the keyboard, so its keys are taken without a key wait).
export async function saveAs(page, name) {
  await page.bringToFront();
  await type(page, ['4', ...name], { settle: false });
  await type(page, ['Enter']);
}

// ---- the screen as shown

// The canvas in CSS pixels, its size in device pixels, its backing store,
// and whether it lies wholly in the viewport.
export async function shownScreen(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const r = screen.getBoundingClientRect();
    return {
      store: `${screen.width}x${screen.height}`,
      deviceWidth: r.width * devicePixelRatio,
      deviceHeight: r.height * devicePixelRatio,
      inView: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
      box: { left: r.left, top: r.top, width: r.width, height: r.height },
    };
  });
}

// The client point at the middle of screen pixel x, y of a canvas box.
export function at(box, x, y) {
  return { x: box.left + ((x + 0.5) * box.width) / 640, y: box.top + ((y + 0.5) * box.height) / 350 };
}

// How many device pixels of the canvas on a screenshot of the viewport
// differ from /__expected/NAME with each pixel made a scale x scale block.
export async function screenshotDiffers(page, name, scale, box) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (url, shot, scale, box) => {
    const pixels = async (blob) => {
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: c.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const want = await pixels(await (await fetch(url)).blob());
    const have = await pixels(await (await fetch('data:image/png;base64,' + shot)).blob());
    const left = Math.round(box.left * devicePixelRatio);
    const top = Math.round(box.top * devicePixelRatio);
    if (left + want.w * scale > have.w || top + want.h * scale > have.h) return -1;
    let count = 0;
    for (let y = 0; y < want.h * scale; y++) {
      for (let x = 0; x < want.w * scale; x++) {
        const i = ((top + y) * have.w + left + x) * 4;
        const j = (Math.floor(y / scale) * want.w + Math.floor(x / scale)) * 4;
        if (have.data[i] !== want.data[j] || have.data[i + 1] !== want.data[j + 1] ||
            have.data[i + 2] !== want.data[j + 2]) count++;
      }
    }
    return count;
  }, `/__expected/${name}`, shot, scale, box);
}
