// The browser checks in headless Firefox (Debian's firefox-esr, driven over
// WebDriver BiDi), for what may differ from Chromium: the canvas must equal
// the native program's pictures after the same keys and clicks, a slide
// must keep its pace, a saved file must download with the bytes the desktop
// program writes and survive a reload, two tabs must both keep their files,
// an upload over a taken name must ask, full screen must offer the way
// around Firefox keeping Escape (it has no Keyboard Lock), and the screen
// must be drawn at whole device pixels. browser_test.mjs checks the rest in
// Chromium.
//
// Usage: node firefox_test.mjs SITE FALTWERK GOLDEN_DIR EXAMPLES_DIR
// Exit status 0 when every check passed, 1 when one failed, 77 (skipped)
// when the site has not been built or Firefox is not installed.
import fs from 'node:fs';
import path from 'node:path';

import {
  at, folderFile, saveAs, screenshotDiffers, sendUpload, shownScreen, sleep, takes, testRun, type,
  uploadSaid, waitFor,
} from './checks.mjs';
import { FIREFOX, launchFirefox, serveSite } from './site.mjs';

const [site, nativeBinary, goldenDir, examplesDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(path.join(site, 'faltwerk.wasm'))) {
  console.log(`no browser build in ${site}: run make web`);
  process.exit(77);
}
if (!fs.existsSync(FIREFOX)) {
  console.log(`no Firefox at ${FIREFOX}: apt-get install firefox-esr`);
  process.exit(77);
}
const run = testRun(nativeBinary, goldenDir);
const { check, golden, nativeScreen, expectNativePace, expectScreen } = run;
const server = await serveSite(site, { '/__expected/': run.expectedDir });
const browser = await launchFirefox();
console.log(`(${await browser.version()})`);
const pulse = ['-md', 'examples/pulse_and_exponential.fwk'];
const nativePulse = ['-md', path.join(examplesDir, 'pulse_and_exponential.fwk')];

// A fresh profile per test (its own IndexedDB), downloads into its own
// folder.
async function context() {
  const downloads = fs.mkdtempSync(path.join(run.work, 'downloads-'));
  const ctx = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  ctx.downloads = downloads;
  return ctx;
}

async function start(ctx, args, viewport = { width: 1366, height: 768 }) {
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message} ${e.stack}`));
  await page.setViewport(viewport);
  const query = args.length ? args.map((a) => 'a=' + encodeURIComponent(a)).join('&') : 'a=';
  await page.goto(`${server.origin}/index.html?${query}`);
  await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
  return page;
}

const reloaded = async (page) => {
  await page.reload();
  await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
};

const tests = {
  async 'the screens equal the native pictures after the same keys, a whole run and its pace'() {
    const ctx = await context();
    let page = await start(ctx, []);
    await expectScreen(page, golden('information.png'), 'at start');
    await type(page, [' ']);
    await expectScreen(page, golden('main_menu.png'), 'after a key');
    await type(page, ['7']);
    await expectScreen(page, golden('invalid_key.png'), 'after a key the menu does not know');
    // Its beep is asked of the page. Whether the page's audio then runs is
    // not checked: Firefox keeps an AudioContext suspended where the machine
    // has no sound device, as test machines have not.
    const tones = await page.evaluate(() => window.faltwerk.tones.join(' '));
    check(tones.endsWith('3000 0'), `its beep: 3000 Hz, then silence (${tones})`);
    await page.close();

    page = await start(ctx, pulse);
    await type(page, ['s', 'x', 'i']);
    await expectScreen(page, golden('shape_impulse.png'), 'the impulse screen');
    await type(page, ['Escape', 's', 'x', 'r']);
    await expectScreen(page, golden('shape_rectangle.png'), 'Esc, then the rectangle screen');
    await page.close();

    // The slide reads keys while it runs: + five times makes it 32 times
    // faster; its end is reported (--report-pace) before the last space.
    page = await start(ctx, ['--report-pace', '-dn', '-me', 'examples/pulse_and_exponential.fwk']);
    await type(page, [' ', ' ']);
    await type(page, [' ', '+', '+', '+', '+', '+'], { settle: false });
    await waitFor(page, () => window.faltwerk.output.some((l) => l.includes('slide of')), 'the end of the slide');
    await type(page, [' ']);
    await expectScreen(page, golden('final_result.png'), 'a whole run to its result');
    await page.close();

    // Firefox's timers are its own: an Advanced slide (650 steps of 4.5 ms)
    // is meant to take the native program's time, its steps paced by
    // deadlines. How long it took by the wall clock is reported only.
    page = await start(ctx, ['--report-pace', '-da', '-me', 'examples/rectangular_pulse.fwk']);
    await type(page, [' ', ' ']);
    await type(page, [' '], { settle: false });
    await waitFor(page, () => window.faltwerk.output.some((l) => l.includes('slide of')), 'the slide');
    const report = await page.evaluate(() => window.faltwerk.output.find((l) => l.includes('slide of')));
    console.log(`  (in Firefox, by the wall clock: ${report})`);
    expectNativePace(report, ['-da', '-me', path.join(examplesDir, 'rectangular_pulse.fwk')]);
    await ctx.close();
  },

  async 'a click on a menu line presses its key'() {
    const ctx = await context();
    const page = await start(ctx, []);
    const { box } = await shownScreen(page);
    let script = '';
    for (const [what, x, y] of [['a click on the information screen', 320, 175],
      ['a click on "G - Show General Information"', 250, 214], ['a click there', 100, 300],
      ['a click on "D - Define Functions x and h"', 250, 142]]) {
      script += `<click ${x} ${y}>`;
      const native = nativeScreen(script, []);
      const p = at(box, x, y);
      await takes(page, () => page.mouse.click(p.x, p.y), what);
      await expectScreen(page, native.name, what);
    }
    await ctx.close();
  },

  async 'a saved file downloads as the desktop writes it and survives a reload'() {
    const native = nativeScreen('f4saved.fwk<enter>', nativePulse);
    const want = fs.readFileSync(path.join(native.dir, 'saved.fwk'));
    const ctx = await context();
    const page = await start(ctx, pulse);
    await type(page, ['f']);
    await saveAs(page, 'saved.fwk');
    await expectScreen(page, native.name, 'saved, back at the file menu');
    await waitFor(page, () => document.getElementById('saved').value === 'saved.fwk', 'the file in the list');
    await page.click('#download');
    const downloaded = path.join(ctx.downloads, 'saved.fwk');
    for (let i = 0; i < 100 && !fs.existsSync(downloaded); i++) await sleep(50);
    check(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(want),
      'the download holds exactly what the desktop program saves');
    await sleep(300);  // the browser's storage is written in the background
    await reloaded(page);
    const kept = await folderFile(page, 'saved.fwk');
    check(kept !== null && kept.equals(want), 'the saved file is still there after a reload');
    await ctx.close();
  },

  async 'Copy link starts the program with the same functions, and a reload keeps them'() {
    const sessionOf = (page) => page.evaluate(() => Module.UTF8ToString(Module._fwk_web_session(1)));
    const ctx = await context();
    const page = await start(ctx, ['-dk', '-hf', ...pulse]);
    await type(page, ['m', 's', 'Escape']);  // x and h swapped
    const made = await sessionOf(page);
    await page.click('#copy-link');
    await waitFor(page, () => window.faltwerk.link, 'the link');
    const link = await page.evaluate(() => window.faltwerk.link);
    check(/#d=xh&o=-dk\.-hf&z=[-_A-Za-z0-9]+$/.test(link), 'the link carries the functions compressed, the level and the axis');
    const opened = await ctx.newPage();
    await opened.goto(link);
    await waitFor(opened, () => window.faltwerk.keyWaits > 0, 'the first key wait of the link');
    check(await sessionOf(opened) === made, 'the link starts with the same functions, level and axis');
    await reloaded(opened);
    check(await sessionOf(opened) === made && await opened.evaluate(() => location.hash === ''),
      'a reload of it keeps them');
    await ctx.close();
  },

  async 'two tabs saving different files both keep them'() {
    const ctx = await context();
    const one = await start(ctx, pulse);
    const two = await start(ctx, ['-md', 'examples/sinc.fwk']);
    for (const page of [one, two]) {
      await page.bringToFront();
      await type(page, ['f']);
    }
    await saveAs(one, 'first.fwk');
    await saveAs(two, 'second.fwk');
    const want = { 'first.fwk': await folderFile(one, 'first.fwk'), 'second.fwk': await folderFile(two, 'second.fwk') };
    check(want['first.fwk'] && want['second.fwk'] && !want['first.fwk'].equals(want['second.fwk']),
      'each tab saved its own function');
    const holds = async (page) => {
      for (const [name, data] of Object.entries(want)) {
        const have = await folderFile(page, name);
        if (!have || !have.equals(data)) return false;
      }
      return true;
    };
    let heard = false;
    for (let i = 0; i < 50 && !heard; i++) heard = (await holds(one)) || (await sleep(100));
    check(heard, 'the first tab has both files at once');
    for (const [page, which] of [[one, 'the first'], [two, 'the second']]) {
      await page.bringToFront();
      await reloaded(page);
      check(await holds(page), `after reloading ${which} tab, both files are there`);
    }
    await ctx.close();
  },

  async 'an upload over a taken name asks: replace, keep both or cancel'() {
    const ctx = await context();
    const page = await start(ctx, pulse);
    const old = fs.readFileSync(path.join(examplesDir, 'triangular_pulse.fwk'));
    const fresh = fs.readFileSync(path.join(examplesDir, 'rectangular_pulse.fwk'));
    await sendUpload(page, 'taken.fwk', old);
    check((await uploadSaid(page) || '').startsWith('Stored as taken.fwk:'), 'a free name is stored without a question');
    // Each answer: what taken.fwk and taken-2.fwk then hold (null: nothing).
    const cases = [
      ['Escape cancels', () => page.keyboard.press('Escape'), old, null, 'Not uploaded: taken.fwk.'],
      ['Enter keeps both', () => page.keyboard.press('Enter'), old, fresh, 'Stored as taken-2.fwk:'],
      ['Replace, clicked', () => page.click('#upload-dialog button[value="replace"]'), fresh, fresh,
        'Stored as taken.fwk:'],
    ];
    for (const [what, answer, wantTaken, wantOther, wantSaid] of cases) {
      await sendUpload(page, 'taken.fwk', fresh);
      const asked = await waitFor(page, () => document.getElementById('upload-dialog').open, 'the question');
      const waits = await page.evaluate(() => window.faltwerk.keyWaits);
      await answer();
      const said = (await uploadSaid(page)) || '';
      const taken = await folderFile(page, 'taken.fwk');
      const other = await folderFile(page, 'taken-2.fwk');
      check(asked && said.startsWith(wantSaid) && taken !== null && taken.equals(wantTaken) &&
        (wantOther === null ? other === null : other !== null && other.equals(wantOther)) &&
        !(await page.evaluate(() => document.getElementById('upload-dialog').open)) &&
        (await page.evaluate(() => window.faltwerk.keyWaits)) === waits,
      `${what}: asked, then ${said}; the program had none of the keys`);
    }
    await ctx.close();
  },

  async 'full screen: a note on how to leave, Ctrl+[ is Esc, Esc leaves'() {
    // Headless Firefox does enter full screen (the size of its screen), and
    // leaves it on Escape as a desktop Firefox does.
    const ctx = await context();
    const page = await start(ctx, pulse);
    const shown = () => page.evaluate(() => ({
      full: document.fullscreenElement && document.fullscreenElement.id,
      keyboardLock: Boolean(navigator.keyboard && navigator.keyboard.lock),
      locked: window.faltwerk.escapeLocked,
      note: !document.getElementById('fullscreen-note').hidden,
      button: document.getElementById('fullscreen').textContent,
      focus: document.activeElement.id,
      width: document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio,
      keyWaits: window.faltwerk.keyWaits,
    }));
    const enter = async () => {
      await page.click('#fullscreen');
      await waitFor(page, () => document.fullscreenElement !== null, 'full screen', undefined, 5000);
      await sleep(200);
      return shown();
    };
    let s = await enter();
    check(s.full === 'stage' && !s.keyboardLock && !s.locked && s.note && s.button === 'Exit full screen' &&
      s.focus === 'screen' && s.width >= 640 && s.width % 640 === 0,
    `the button fills the screen at whole pixels, without Keyboard Lock, with the note (${JSON.stringify(s)})`);
    const scale = s.width / 640;
    const bad = await screenshotDiffers(page, nativeScreen('', nativePulse).name, scale, (await shownScreen(page)).box);
    check(bad === 0, `on the screen every pixel is a ${scale} x ${scale} block${bad ? ` (${bad} differ)` : ''}`);
    await type(page, ['s', 'x', 'i']);
    const ctrlBracket = async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('BracketLeft');
      await page.keyboard.up('Control');
    };
    check(await takes(page, ctrlBracket, 'Ctrl+['), 'Ctrl+[ reaches the program in full screen');
    await type(page, ['s', 'x', 'r']);
    await expectScreen(page, golden('shape_rectangle.png'), 'Ctrl+[ went back as Esc does');

    const before = await shown();
    await page.keyboard.press('Escape');
    await waitFor(page, () => document.fullscreenElement === null, 'the end of full screen', undefined, 5000);
    await sleep(300);
    s = await shown();
    check(!s.full && !s.note && s.button === 'Full screen' && s.keyWaits === before.keyWaits,
      `Esc leaves full screen and the program does not take it (${JSON.stringify(s)})`);

    await enter();
    await page.click('#fullscreen-exit');
    await waitFor(page, () => document.fullscreenElement === null, 'the end of full screen');
    s = await shown();
    check(!s.full && !s.note && s.button === 'Full screen' && s.focus === 'screen',
      `the note's Exit full screen leaves it, the screen has the keys again (${JSON.stringify(s)})`);
    await expectScreen(page, 'shape_rectangle.png', 'and the screen is as it was');
    await ctx.close();
  },

  async 'the screen is shown at whole device pixels per screen pixel'() {
    const ctx = await context();
    // Zoom (a device pixel ratio of 1.25) makes the picture larger: 2 x.
    const viewports = [{ width: 1366, height: 768 }, { width: 1024, height: 600 },
      { width: 1366, height: 768, deviceScaleFactor: 1.25 }];
    for (const viewport of viewports) {
      const what = `${viewport.width} x ${viewport.height} at ratio ${viewport.deviceScaleFactor || 1}`;
      const page = await start(ctx, [], viewport);
      await expectScreen(page, golden('information.png'), what);
      const s = await shownScreen(page);
      const scale = s.deviceWidth / 640;
      const ok = s.store === '640x350' && Number.isInteger(scale) && scale >= 1 && s.deviceHeight === 350 * scale &&
        s.inView;
      check(ok, `${what}: the picture is ${scale} x 640 x 350 device pixels, in view${ok ? '' : ` (${JSON.stringify(s)})`}`);
      if (ok) {
        const bad = await screenshotDiffers(page, 'information.png', scale, s.box);
        check(bad === 0, `${what}: on the screen every pixel is a ${scale} x ${scale} block of the golden` +
          (bad ? ` (${bad} differ)` : ''));
      }
      await page.close();
    }
    await ctx.close();
  },
};

await run.runAll(tests, async () => {
  await browser.close();
  server.close();
});
