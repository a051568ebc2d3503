// The browser test: Faltwerk's static site served on 127.0.0.1, driven in
// headless Chromium with real key events. The canvas must equal the native
// program's pictures pixel for pixel (the reviewed goldens, and snapshots
// the native binary takes of the same keys), saved files must download with
// the bytes the desktop program writes and survive a reload, uploads must be
// stored under a safe name the Read prompt can take and read (or refused
// with a panel), an upload over a taken name must ask first, files saved in
// two tabs must both be kept, the Download list must choose the file saved
// last and Delete must remove it (never an example), full or blocked
// storage must be said on the page, a paused
// run must name its keys under the canvas, the end of the program must be
// said on the page, the mouse, fingers and pens must reach the program in
// screen pixels and do what the desktop program does with the same clicks,
// and the page must be told what the program waits for.
//
// Usage: node browser_test.mjs SITE FALTWERK GOLDEN_DIR EXAMPLES_DIR
// Exit status 0 when every check passed, 1 when one failed, 77 (skipped)
// when the site has not been built.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {
  at, folderFile, saveAs, screenshotDiffers, sendUpload, sleep, testRun, type, uploadSaid, waitFor,
} from './checks.mjs';
import { launchChromium, serveSite } from './site.mjs';

const [site, nativeBinary, goldenDir, examplesDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(path.join(site, 'faltwerk.wasm'))) {
  console.log(`no browser build in ${site}: run make web`);
  process.exit(77);
}
const run = testRun(nativeBinary, goldenDir);
const { work, expectedDir, check, golden, nativeScreen, expectNativePace, expectScreen } = run;

// The site; /__expected/ holds the pictures the canvas is compared with.
// /__host/ holds lecture pages that show the site in a frame.
const hostDir = path.join(work, 'host');
fs.mkdirSync(hostDir);
const server = await serveSite(site, { '/__expected/': expectedDir, '/__host/': hostDir });
const origin = server.origin;
const browser = await launchChromium();

// A fresh browser profile per test (its own IndexedDB), downloads allowed.
async function context() {
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  const ctx = await browser.createBrowserContext({
    downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  ctx.downloads = downloads;
  return ctx;
}

// prepare: a function run in the page before its own scripts.
async function start(ctx, args, viewport, prepare) {
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message} ${e.stack}`));
  if (viewport) await page.setViewport(viewport);
  if (prepare) await page.evaluateOnNewDocument(prepare);
  // Every wait the page announces, as a listener on the page sees it.
  await page.evaluateOnNewDocument(() => {
    window.waitEvents = [];
    document.addEventListener('faltwerk-wait', (e) => window.waitEvents.push(e.detail));
  });
  const query = args === undefined ? '' : '?' + (args.length
    ? args.map((a) => 'a=' + encodeURIComponent(a)).join('&') : 'a=');
  await page.goto(`${origin}/index.html${query}`);
  await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
  return page;
}

// ---- the screen as shown

// The canvas's backing store, its size in device pixels, and whether it
// lies wholly in the viewport.
async function shownScreen(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const r = screen.getBoundingClientRect();
    return {
      store: `${screen.width}x${screen.height}`,
      deviceWidth: r.width * devicePixelRatio,
      deviceHeight: r.height * devicePixelRatio,
      roomWidth: document.documentElement.clientWidth * devicePixelRatio,
      inView: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
      box: { x: r.left, y: r.top, width: r.width, height: r.height },
    };
  });
}

// ---- pointing

// Where the screen's pixels are in the page's own layout: the picture fills
// the canvas's box.
async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// The pointer events the page handed to the program since the last call,
// as text: "move X Y", "down X Y BUTTON", "up X Y BUTTON", "wheel STEPS",
// "leave". A finger's press may be held back a little: this waits longer.
async function pointerSent(page) {
  await sleep(300);
  const sent = await page.evaluate(() => window.faltwerk.pointer.splice(0));
  return sent.map((e) => {
    if (e.kind === 'move') return `move ${e.x} ${e.y}`;
    if (e.kind === 'down' || e.kind === 'up') return `${e.kind} ${e.x} ${e.y} ${e.button}`;
    if (e.kind === 'wheel') return `wheel ${e.steps}`;
    return e.kind;
  });
}

function checkSent(have, want, what) {
  const ok = have.length === want.length && have.every((e, i) => e === want[i]);
  check(ok, `${what}: ${want.join(', ')}${ok ? '' : ` (sent: ${have.join(', ')})`}`);
}

// Runs an action that should make the program take a key, and waits until
// it has.
async function takes(page, action, what) {
  const before = await page.evaluate(() => window.faltwerk.keyWaits);
  await action();
  await waitFor(page, (n) => window.faltwerk.keyWaits > n, what, before);
}

// Fingers, as a touch screen reports them: points are the fingers on the
// screen after the event, the first finger first.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })),
  });
}

// A pen's tip (left) or its barrel button (right) pressed or let go.
async function pen(cdp, type, p, button) {
  await cdp.send('Input.dispatchMouseEvent', {
    type, x: p.x, y: p.y, button, buttons: type === 'mousePressed' ? (button === 'left' ? 1 : 2) : 0,
    clickCount: 1, pointerType: 'pen',
  });
}

// ---- the program's folder

// What the Download list shows: its label, the chosen file, and its groups.
function downloadList(page) {
  return page.evaluate(() => {
    const select = document.getElementById('saved');
    return {
      label: select.labels[0] ? select.labels[0].textContent : '',
      value: select.value,
      groups: [...select.querySelectorAll('optgroup')].map((g) =>
        g.label + ': ' + [...g.querySelectorAll('option')].map((o) => o.value).join(' ')),
      deletable: !document.getElementById('delete').disabled,
    };
  });
}

const tests = {
  async 'information screen, menus and the exit message'() {
    const ctx = await context();
    const page = await start(ctx, []);
    await expectScreen(page, golden('information.png'), 'at start');
    // What the program waits for: window.faltwerk.wait, the canvas's
    // data-wait and the last faltwerk-wait event agree.
    const waitShown = () => page.evaluate(() => JSON.stringify([window.faltwerk.wait,
      document.getElementById('screen').dataset.wait ?? null, window.waitEvents.at(-1) ?? null]));
    const anyKey = { kind: 'any-key', keys: [{ code: 32, label: 'Space' }, { code: 27, label: 'Esc' }] };
    const waitIs = async (want, what) => {
      const shown = await waitShown();
      const ok = shown === JSON.stringify([want, want && want.kind, want]);
      check(ok, `${what}${ok ? '' : ` (${shown})`}`);
    };
    await waitIs(anyKey, 'the information screen waits for any key');
    await type(page, [' ']);
    await expectScreen(page, golden('main_menu.png'), 'after a key');
    const menu = await page.evaluate(() => window.faltwerk.wait);
    const codes = menu.keys.map((k) => String.fromCharCode(k.code)).join('');
    const menuOk = menu.kind === 'menu' && codes === 'DHECGQ' &&
      menu.keys[0].label === 'D - Define Functions x and h' && menu.keys[5].label === 'Q - Quit Faltwerk';
    check(menuOk, 'the main menu waits for its keys, D to Q, with their lines as labels' +
      (menuOk ? '' : ` (${JSON.stringify(menu)})`));
    await waitIs(menu, 'the canvas and the last event say the same');
    const spoken = await page.evaluate(() => {
      const region = document.getElementById('spoken');
      return [region.getAttribute('aria-live'), region.textContent];
    });
    check(spoken[0] === 'polite' && spoken[1] === 'Menu: ' + menu.keys.map((k) => k.label).join('; '),
      `a live region says the menu's lines for screen readers (${spoken.join(': ')})`);
    await type(page, ['7']);
    await expectScreen(page, golden('invalid_key.png'), 'after a key the menu does not know');
    const sound = await page.evaluate(() => [window.faltwerk.tones.join(' '), window.faltwerk.audio()]);
    // (the audio is suspended again a second after a tone)
    check(sound[0].endsWith('3000 0') && ['running', 'suspended'].includes(sound[1]),
      `its beep (3000 Hz, then silence) goes to the page's audio, started by a key (${sound.join(', ')})`);
    await type(page, [' ', 'q']);
    await expectScreen(page, golden('exit_menu.png'), 'after Q');
    await page.keyboard.type('q');
    await waitFor(page, () => window.faltwerk.ended !== null, 'the end');
    const end = await page.evaluate(() => ({
      status: window.faltwerk.status,
      output: window.faltwerk.output.join('\n'),
      shown: document.getElementById('ended').classList.contains('shown'),
      text: document.getElementById('ended-text').textContent,
    }));
    check(end.status === 0, 'Q Q ends the program with status 0');
    check(end.output.includes('Faltwerk has terminated'), 'its farewell is printed on the page');
    check(end.shown && end.text === 'Faltwerk has ended.', 'the page says the program has ended');
    await waitIs(null, 'and nothing waits any more');
    check(await page.evaluate(() => document.getElementById('spoken').textContent === ''),
      'and the live region is silent');
    await ctx.close();
  },

  async 'the screen is shown at whole device pixels per screen pixel, at any size and zoom'() {
    // At each viewport: the backing store stays 640 x 350; the picture is
    // a whole multiple of it in device pixels (a viewport narrower than 640
    // device pixels: as wide as it is); it lies in the viewport when that is
    // high enough, and the screenshot of it, in device pixels, is the golden
    // with every pixel a k x k block. Zoom (devicePixelRatio 1.25) makes it
    // larger, never smaller.
    const cases = [
      { width: 1366, height: 768, deviceScaleFactor: 1, scale: 1 },
      { width: 1024, height: 600, deviceScaleFactor: 1, scale: 1 },
      { width: 1366, height: 768, deviceScaleFactor: 1.25, scale: 2 },
      { width: 1920, height: 1080, deviceScaleFactor: 1, scale: 2 },
      { width: 1366, height: 300, deviceScaleFactor: 1, scale: 1, scrolls: true },
      { width: 480, height: 800, deviceScaleFactor: 1, scale: 'the width' },
    ];
    const ctx = await context();
    for (const c of cases) {
      const what = `${c.width} x ${c.height} at ratio ${c.deviceScaleFactor}`;
      const page = await start(ctx, [], c);
      await expectScreen(page, golden('information.png'), what);
      const shown = await shownScreen(page);
      if (c.scale === 'the width') c.scale = shown.roomWidth / 640;
      const ok = shown.store === '640x350' && Math.abs(shown.deviceWidth - 640 * c.scale) < 0.01 &&
        Math.abs(shown.deviceHeight - 350 * c.scale) < 0.01 && (c.scrolls || shown.inView);
      check(ok, `${what}: the picture is ${c.scale} x 640 x 350 device pixels, in view` +
        (ok ? '' : ` (${JSON.stringify(shown)})`));
      if (Number.isInteger(c.scale) && !c.scrolls) {
        const bad = await screenshotDiffers(page, 'information.png', c.scale,
          { left: shown.box.x, top: shown.box.y });
        check(bad === 0, `${what}: on the screen every pixel is a ${c.scale} x ${c.scale} block of the golden` +
          (bad ? ` (${bad} differ)` : ''));
      }
      if (c.scrolls) {
        const scrolls = await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight);
        check(scrolls, `${what}: too low for the screen, the page scrolls instead of shrinking it`);
      }
      if (c.deviceScaleFactor === 1.25) {
        // Headless Chromium announces no change of the ratio alone; a
        // larger window at ratio 2 is a resize.
        await page.setViewport({ width: 1600, height: 900, deviceScaleFactor: 2 });
        const grown = await waitFor(page, () =>
          document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio === 2560,
        'the picture to grow');
        check(grown, `${what}, then 1600 x 900 at ratio 2: the picture becomes 4 x 640 device pixels`);
      }
      await page.close();
    }
    await ctx.close();
  },

  async 'full screen keeps Escape for the program, by Keyboard Lock or Ctrl+['() {
    // Headless Chromium never leaves full screen by Escape itself, so what
    // is checked is that Escape (or Ctrl+[) reaches the program there and
    // what the page says. Without navigator.keyboard the page must say how
    // to leave, and Ctrl+[ is Escape.
    for (const lock of [true, false]) {
      const what = lock ? 'with Keyboard Lock' : 'without Keyboard Lock';
      const ctx = await context();
      const p = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk'], { width: 1366, height: 768 },
        lock ? null : () => Object.defineProperty(Navigator.prototype, 'keyboard', { get: () => undefined }));
      if (lock) await p.keyboard.press('F11');
      else await p.click('#fullscreen');
      const shown = () => p.evaluate(() => ({
        full: document.fullscreenElement && document.fullscreenElement.id,
        locked: window.faltwerk.escapeLocked,
        note: !document.getElementById('fullscreen-note').hidden,
        button: document.getElementById('fullscreen').textContent,
        width: document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio,
        focus: document.activeElement.id,
      }));
      await waitFor(p, () => document.fullscreenElement !== null, 'full screen');
      await sleep(200);
      let s = await shown();
      const ok = s.full === 'stage' && s.locked === lock && s.note === !lock && s.width === 1280 &&
        s.focus === 'screen';
      check(ok, `${what}: ${lock ? 'F11' : 'the button'} fills the screen with the picture at twice its size, ` +
        `${lock ? 'Escape locked, no note' : 'a note on how to leave'}${ok ? '' : ` (${JSON.stringify(s)})`}`);
      await type(p, ['s', 'x', 'i']);
      if (lock) {
        await type(p, ['Escape']);
      } else {
        await takes(p, async () => {
          await p.keyboard.down('Control');
          await p.keyboard.press('BracketLeft');
          await p.keyboard.up('Control');
        }, 'Ctrl+[');
      }
      await type(p, ['s', 'x', 'r']);
      await expectScreen(p, golden('shape_rectangle.png'), `${what}: ${lock ? 'Escape' : 'Ctrl+['} goes back in full screen`);
      if (!lock) {
        await p.click('#fullscreen-exit');
        await waitFor(p, () => document.fullscreenElement === null, 'the end of full screen');
        s = await shown();
        check(!s.full && !s.note && s.button === 'Full screen' && s.width === 640 && s.focus === 'screen',
          `${what}: the note's Exit full screen leaves it, the screen has the keys again (${JSON.stringify(s)})`);
      }
      await ctx.close();
    }
  },

  async 'Shift+Tab leaves the screen for the page\'s controls, Tab comes back'() {
    const ctx = await context();
    const page = await start(ctx, ['-mm']);
    // The Download list has the examples, which come after the first frame.
    await waitFor(page, () => !document.getElementById('download').disabled, 'the Download list');
    const focus = () => page.evaluate(() => document.activeElement.id);
    const waits = () => page.evaluate(() => window.faltwerk.keyWaits);
    const before = await waits();
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const left = await focus();
    check(left === 'predict', `Shift+Tab moves the focus to the control before the screen (${left})`);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const download = await focus();
    await page.keyboard.type('q');
    await sleep(300);
    check(download === 'download' && (await waits()) === before,
      `again: the Download button (${download}); neither Shift+Tab nor Q there reached the program`);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    check((await focus()) === 'screen' && (await waits()) === before, 'Tab twice: back on the screen');
    await type(page, ['Tab']);
    const still = await focus();
    check(still === 'screen' && (await waits()) > before, `Tab on the screen is the program's key (${still})`);
    await expectScreen(page, golden('invalid_key.png'), 'Tab in the main menu');
    await ctx.close();
  },

  async 'a standard shape defined by keys'() {
    const ctx = await context();
    const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    await type(page, ['s', 'x', 'i']);
    await expectScreen(page, golden('shape_impulse.png'), 'the impulse screen');
    await type(page, ['Escape', 's', 'x', 'r']);
    await expectScreen(page, golden('shape_rectangle.png'), 'the rectangle screen');
    await ctx.close();
  },

  async 'a whole convolution run and its pace'() {
    const ctx = await context();
    const page = await start(ctx, ['--report-pace', '-dn', '-me', 'examples/pulse_and_exponential.fwk']);
    await type(page, [' ', ' ']);
    // The third space starts the slide, which reads keys while it runs: +
    // five times makes it 32 times faster.
    await type(page, [' ', '+', '+', '+', '+', '+'], { settle: false });
    await waitFor(page, () => window.faltwerk.output.some((l) => l.includes('slide of')), 'the slide');
    await type(page, [' ']);
    await expectScreen(page, golden('final_result.png'), 'after the slide');
    await ctx.close();

    // Steps are paced by deadlines: an Advanced slide (650 steps of 4.5 ms)
    // is meant to take the same time as the native program's, which on its
    // virtual clock takes exactly that. The browser's clock is the wall
    // clock, which other tests running beside this one hold up now and then:
    // the time the slide took there is reported, never checked.
    const paced = await context();
    const run = await start(paced, ['--report-pace', '-da', '-me', 'examples/rectangular_pulse.fwk']);
    await type(run, [' ', ' ']);
    await type(run, [' '], { settle: false });
    await waitFor(run, () => window.faltwerk.output.some((l) => l.includes('slide of')), 'the slide');
    const report = await run.evaluate(() => window.faltwerk.output.find((l) => l.includes('slide of')));
    console.log(`  (in the browser, by the wall clock: ${report})`);
    expectNativePace(report, ['-da', '-me', path.join(examplesDir, 'rectangular_pulse.fwk')]);
    await paced.close();
  },

  async 'a paused run names its keys under the canvas and moves in time, by keys, the wheel and a click'() {
    // Paused after a few steps, Home and Right show the first step and the
    // next as the native program shows them, wherever the pause fell.
    const args = ['-dn', '-me', path.join(examplesDir, 'pulse_and_exponential.fwk')];
    const first = nativeScreen('  <idle> <poll 20>p<home>', args);
    const second = nativeScreen('  <idle> <poll 20>p<home><right>', args);
    const wheeled = nativeScreen('  <idle> <poll 20>p<home><right><wheel 2>', args);
    const clicked = nativeScreen('  <idle> <poll 20>p<home><right><wheel 2><click 200 250>', args);
    check(!fs.readFileSync(path.join(expectedDir, first.name))
      .equals(fs.readFileSync(path.join(expectedDir, second.name))), 'the two steps look different');
    const hintShows = (text) => window.faltwerk.hint === text
      && document.getElementById('hint').textContent === text;
    const paused = 'paused: \u2190 \u2192 step, PgUp PgDn breakpoints, Home End';

    const ctx = await context();
    const page = await start(ctx, ['-dn', '-me', 'examples/pulse_and_exponential.fwk'], { width: 1400, height: 1000 });
    await type(page, [' ', ' ']);
    await type(page, [' '], { settle: false });
    await sleep(300);
    // The slide polls the keyboard: its keys are taken without a key wait.
    await type(page, ['p'], { settle: false });
    check(await waitFor(page, hintShows, 'the paused hint', paused),
      'P: window.faltwerk.hint and #hint name the keys that move in time');
    await type(page, ['Home'], { settle: false });
    await expectScreen(page, first.name, 'Home in the paused slide');
    await type(page, ['ArrowRight'], { settle: false });
    await expectScreen(page, second.name, 'Right, one step on');
    // The wheel turned forward two steps, then a click in window 3.
    const box = await canvasBox(page);
    await page.mouse.move(at(box, 320, 250).x, at(box, 320, 250).y);
    await page.mouse.wheel({ deltaY: -200 });
    await expectScreen(page, wheeled.name, 'the wheel two steps forward');
    await page.mouse.click(at(box, 200, 250).x, at(box, 200, 250).y);
    await expectScreen(page, clicked.name, 'a click in window 3');
    check(await page.evaluate(hintShows, paused), 'the hint stays while the slide is paused');
    await type(page, ['r'], { settle: false });
    check(await waitFor(page, hintShows, 'the hint to go', ''), 'R resumes the slide and the hint goes');
    await ctx.close();
  },

  async 'the Predict switch makes the next run ask for y before its first breakpoint'() {
    const ctx = await context();
    const args = ['-dn', '-me', 'examples/rectangular_pulse.fwk'];
    let page = await start(ctx, args);
    check(!(await page.evaluate(() => document.getElementById('predict').checked)),
      'the switch is off without --predict');
    await page.click('#predict');
    await page.focus('#screen');
    await type(page, [' ', ' ']);
    await type(page, [' '], { settle: false });
    check(await waitFor(page, () => window.faltwerk.wait && window.faltwerk.wait.kind === 'number',
      'the guess to be asked'), 'switched on, the slide asks for a number at once');
    await type(page, ['0', 'Enter'], { settle: false });
    // y(-1) = 0: the guess is right, and its high tone sounds once the
    // slide has got there.
    check(await waitFor(page, () => window.faltwerk.tones.includes(1800), 'the verdict'),
      'after the guess the slide runs on to the breakpoint and judges it right');
    await page.close();
    page = await start(ctx, ['--predict', ...args]);
    check(await page.evaluate(() => document.getElementById('predict').checked),
      'started with --predict, the switch is on');
    await ctx.close();
  },

  async 'a saved file downloads as the desktop writes it and survives a reload'() {
    const native = nativeScreen('f4saved.fwk<enter>', ['-md', path.join(examplesDir, 'pulse_and_exponential.fwk')]);
    const ctx = await context();
    let page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    // The name entry polls the keyboard: its keys are taken without a wait.
    await type(page, ['f']);
    await type(page, ['4', ...'saved.fwk'], { settle: false });
    await type(page, ['Enter']);
    await expectScreen(page, native.name, 'back at the file menu');
    await waitFor(page, () => [...document.getElementById('saved').options].some((o) => o.value === 'saved.fwk'),
      'the saved file in the list');
    await page.select('#saved', 'saved.fwk');
    await page.click('#download');
    const downloaded = path.join(ctx.downloads, 'saved.fwk');
    for (let i = 0; i < 100 && !fs.existsSync(downloaded); i++) await sleep(50);
    const want = fs.readFileSync(path.join(native.dir, 'saved.fwk'));
    check(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(want),
      'the download holds exactly what the desktop program saves');

    await sleep(300);  // the browser's storage is written in the background
    await page.close();
    // The program starts before the student's files are in its folder (they
    // come meanwhile, and the keys wait for them) ...
    page = await start(ctx, []);
    await waitFor(page, () => Module.FS.analyzePath('/faltwerk/saved.fwk').exists, 'the saved file in the folder');
    const kept = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/faltwerk/saved.fwk')));
    check(kept === want.toString(), 'the saved file is still there after a reload');
    // ... unless its command line reads one of them: then they come first.
    await page.close();
    page = await start(ctx, ['saved.fwk']);
    const session = await page.evaluate(() => Module.UTF8ToString(Module._fwk_web_session(1)));
    check(session.split('\n')[1] === 'xh', `a start that reads the saved file finds it (defined: ${session.split('\n')[1]})`);
    await ctx.close();
  },

  async 'uploads are stored safely and read by the Read dialog'() {
    const ctx = await context();
    const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    const triangle = fs.readFileSync(path.join(examplesDir, 'triangular_pulse.fwk'));
    const junk = Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 7919) & 0xff));
    const cases = [
      { given: '../../my triangle.fwk', data: triangle, stored: 'my_triangle.fwk' },
      { given: 'junk.bin', data: junk, stored: 'junk.bin' },
      // Cut to the 29 characters the Read prompt takes, the extension kept.
      { given: 'A very long name for my triangle pulse.fwk', data: triangle, stored: 'A_very_long_name_for_my_t.fwk' },
    ];
    const rootBefore = await page.evaluate(() => Module.FS.readdir('/').sort().join(' '));
    let keys = '';
    const files = {};
    for (const c of cases) {
      await sendUpload(page, c.given, c.data);
      const said = await uploadSaid(page);
      check(typeof said === 'string' && said.startsWith(`Stored as ${c.stored}:`),
        `the upload "${c.given}" is stored as ${c.stored}`);
      const stored = await folderFile(page, c.stored);
      check(stored !== null && stored.equals(c.data), `${c.stored} holds the uploaded bytes`);

      // The Read dialog finds it by name: the good file becomes x, the junk
      // gives the panel the desktop program gives.
      files[c.stored] = c.data;
      keys += `f1${c.stored}<enter>`;
      const native = nativeScreen(keys, ['-md', path.join(examplesDir, 'pulse_and_exponential.fwk')], files);
      await type(page, ['f']);
      await type(page, ['1', ...c.stored], { settle: false });
      await type(page, ['Enter']);
      await expectScreen(page, native.name, `reading ${c.stored}`);
      keys += ' ';
      await type(page, [' ']);
    }
    const rootAfter = await page.evaluate(() => Module.FS.readdir('/').sort().join(' '));
    check(rootAfter === rootBefore, 'nothing was stored outside the program\'s folder');
    await ctx.close();
  },

  async 'two tabs saving different files both keep them'() {
    const ctx = await context();
    // Different functions in each, so that their files differ.
    const one = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    const two = await start(ctx, ['-md', 'examples/sinc.fwk']);
    for (const page of [one, two]) {
      await page.bringToFront();
      await type(page, ['f']);
    }
    await saveAs(one, 'first.fwk');
    // The other tab hears of it at once and has it in its folder.
    check(await waitFor(two, () => {
      try {
        return Module.FS.readFile('/faltwerk/first.fwk').length > 0;
      } catch (e) {
        return false;
      }
    }, 'first.fwk in the other tab'), 'a file saved in one tab appears in the other at once');
    await saveAs(two, 'second.fwk');
    const want = { 'first.fwk': await folderFile(one, 'first.fwk'), 'second.fwk': await folderFile(two, 'second.fwk') };
    check(!want['first.fwk'].equals(want['second.fwk']), 'the two tabs\' files differ');
    // One name saved in both: the later save wins in both tabs.
    await saveAs(one, 'both.fwk');
    await saveAs(two, 'both.fwk');
    want['both.fwk'] = want['second.fwk'];
    const holds = (page) => Promise.all(Object.entries(want).map(async ([name, data]) => {
      const have = await folderFile(page, name);
      return have !== null && have.equals(data);
    })).then((all) => all.every(Boolean));
    let heard = false;
    for (let i = 0; i < 50 && !heard; i++) heard = (await holds(one)) || (await sleep(100));
    check(heard, 'the first tab has its file, the second tab\'s, and the later both.fwk');
    // Each tab reloaded in turn (the other still open) has them all.
    for (const [page, which] of [[one, 'the first'], [two, 'the second']]) {
      await page.bringToFront();
      await page.reload();
      await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
      check(await holds(page), `after reloading ${which} tab, both tabs' saved files are there`);
      const list = await downloadList(page);
      check(list.groups[0] === 'Your files: both.fwk first.fwk second.fwk',
        `and its Download list offers them (${list.groups.join('; ')})`);
    }
    await ctx.close();
  },

  async 'the user guide opens as a page in a new tab'() {
    const ctx = await context();
    const page = await start(ctx, ['-mm']);
    const link = await page.evaluate(() => {
      const a = [...document.querySelectorAll('#help a')].find((e) => e.textContent === 'fwk.doc');
      return a && { href: a.getAttribute('href'), target: a.target };
    });
    check(link && link.target === '_blank', 'the guide\'s link opens a new tab');
    const guide = await ctx.newPage();
    const response = await guide.goto(`${origin}/${link.href}`);
    const text = await guide.evaluate(() => document.querySelector('pre').textContent);
    const want = fs.readFileSync(path.join(examplesDir, '..', 'docs', 'fwk.doc'), 'utf8');
    check(response.headers()['content-type'].startsWith('text/html') && text === want,
      'it is the whole guide, shown as text, middle dots and arrows included');
    await ctx.close();
  },

  async 'files an earlier version of the page kept move into the store once'() {
    // The earlier page kept the whole folder in a database named after it.
    const ctx = await context();
    let page = await ctx.newPage();
    await page.goto(`${origin}/fwk.doc`);
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/faltwerk', 21);
      request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA');
      request.onsuccess = () => {
        const tx = request.result.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        const file = (text) => ({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) });
        store.put(file('old kept\n'), '/faltwerk/kept.fwk');
        store.put(file('old example\n'), '/faltwerk/examples/sinc.fwk');
        store.put({ timestamp: new Date(), mode: 0o40755 }, '/faltwerk/examples');
        tx.oncomplete = () => {
          request.result.close();
          resolve();
        };
        tx.onerror = () => reject(tx.error);
      };
      request.onerror = () => reject(request.error);
    }));
    page = await start(ctx, []);
    const kept = await folderFile(page, 'kept.fwk');
    // The examples not named at the start come after the first frame.
    const sinc = fs.readFileSync(path.join(examplesDir, 'sinc.fwk'));
    await waitFor(page, (size) => {
      const p = '/faltwerk/examples/sinc.fwk';
      return Module.FS.analyzePath(p).exists && Module.FS.stat(p).size === size;
    }, 'the site\'s sinc.fwk', sinc.length);
    const example = await folderFile(page, 'examples/sinc.fwk');
    check(kept !== null && kept.toString() === 'old kept\n' && example !== null && example.equals(sinc),
      'the old file is in the folder, the example is the site\'s');
    await sleep(300);
    const databases = await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name).sort().join(' '));
    check(databases === 'faltwerk-files', `the old database is gone (${databases})`);
    await page.reload();
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
    check((await folderFile(page, 'kept.fwk')) !== null, 'and the file is still there after a reload');
    await ctx.close();
  },

  async 'an upload over a taken name asks: replace, keep both or cancel'() {
    const ctx = await context();
    const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    const old = fs.readFileSync(path.join(examplesDir, 'triangular_pulse.fwk'));
    const fresh = fs.readFileSync(path.join(examplesDir, 'rectangular_pulse.fwk'));
    await sendUpload(page, 'taken.fwk', old);
    check((await uploadSaid(page) || '').startsWith('Stored as taken.fwk:'), 'a free name is stored without a question');
    const dialogOpen = () => page.evaluate(() => document.getElementById('upload-dialog').open);
    // Each answer by the keyboard or the mouse: the other name offered, what
    // taken.fwk and taken-2.fwk hold afterwards (null: not there).
    const cases = [
      ['Escape cancels', () => page.keyboard.press('Escape'), 'taken-2.fwk', old, null, 'Not uploaded: taken.fwk.'],
      ['Enter keeps both', () => page.keyboard.press('Enter'), 'taken-2.fwk', old, fresh, 'Stored as taken-2.fwk:'],
      ['Replace, clicked', () => page.click('#upload-dialog button[value="replace"]'), 'taken-3.fwk', fresh, fresh,
        'Stored as taken.fwk:'],
      ['Tab to Cancel and the space bar', async () => {
        await page.keyboard.press('Tab');
        await page.keyboard.press(' ');
      }, 'taken-3.fwk', fresh, fresh, 'Not uploaded: taken.fwk.'],
    ];
    for (const [what, answer, otherName, wantTaken, wantOther, wantSaid] of cases) {
      await sendUpload(page, 'taken.fwk', fresh);
      const asked = await waitFor(page, () => document.getElementById('upload-dialog').open, 'the question');
      const shown = await page.evaluate(() => document.getElementById('upload-dialog').textContent.replace(/\s+/g, ' '));
      check(asked && shown.includes('taken.fwk already') && shown.includes(`upload as ${otherName}`),
        `${what}: the page asks, naming the file and the other name (${shown.trim()})`);
      // The program does not take the keys meant for the question.
      const waits = await page.evaluate(() => window.faltwerk.keyWaits);
      await answer();
      const said = await uploadSaid(page);
      const taken = await folderFile(page, 'taken.fwk');
      const other = await folderFile(page, 'taken-2.fwk');
      check(!(await dialogOpen()) && typeof said === 'string' && said.startsWith(wantSaid) &&
        taken !== null && taken.equals(wantTaken) &&
        (wantOther === null ? other === null : other !== null && other.equals(wantOther)) &&
        (await page.evaluate(() => window.faltwerk.keyWaits)) === waits,
        `${what}: ${said}`);
    }
    // A name cut to 29 characters that is taken gets its number within them:
    // a_name_just_too_long_for_.fwk, then a_name_just_too_long_fo-2.fwk.
    const long = 'a_name_just_too_long_for_it.fwk';
    await sendUpload(page, long, old);
    await uploadSaid(page);
    await sendUpload(page, long, fresh);
    await waitFor(page, () => document.getElementById('upload-dialog').open, 'the question');
    await page.keyboard.press('Enter');
    const said = await uploadSaid(page);
    check(said && said.startsWith('Stored as a_name_just_too_long_fo-2.fwk:'),
      `a long name taken: kept as ${said}`);
    await ctx.close();
  },

  async 'the Download list selects the file saved last, and Delete removes it'() {
    const ctx = await context();
    let page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    await type(page, ['f']);
    await saveAs(page, 'older.fwk');
    await saveAs(page, 'newer.fwk');
    await saveAs(page, 'alpha.fwk');
    let list = await downloadList(page);
    check(list.label === 'Download:' && list.value === 'alpha.fwk',
      `the list is labelled and the file saved last is chosen (${list.label} ${list.value})`);
    check(list.groups.length === 2 && list.groups[0] === 'Your files: alpha.fwk newer.fwk older.fwk' &&
      list.groups[1].startsWith('Examples: examples/'), `the examples apart (${list.groups.join('; ')})`);
    // Saved again, over itself: a copy it replaced must not show through
    // once it is deleted.
    await saveAs(page, 'newer.fwk');
    list = await downloadList(page);
    check(list.value === 'newer.fwk', `saved again, newer.fwk is chosen (${list.value})`);

    const example = list.groups[1].split(' ')[1];
    await page.select('#saved', example);
    check(!(await downloadList(page)).deletable, 'an example cannot be deleted');
    await page.select('#saved', 'newer.fwk');
    const deleteAnswered = async (answer) => {
      await page.click('#delete');
      await waitFor(page, () => document.getElementById('delete-dialog').open, 'the question');
      await answer();
      await waitFor(page, () => !document.getElementById('delete-dialog').open, 'the answer');
      await sleep(200);
    };
    await deleteAnswered(() => page.keyboard.press('Escape'));
    check((await folderFile(page, 'newer.fwk')) !== null, 'Delete, then Escape: the file stays');
    await deleteAnswered(() => page.click('#delete-dialog button[value="delete"]'));
    list = await downloadList(page);
    const gone = await folderFile(page, 'newer.fwk');
    check(gone === null && !list.groups[0].includes('newer.fwk'),
      `Delete, then Delete: gone from the folder and the list (${list.groups[0]})`);

    await page.close();
    page = await start(ctx, []);
    const after = await page.evaluate(() => Module.FS.readdir('/faltwerk').filter((n) => n[0] !== '.').sort().join(' '));
    check(after === 'alpha.fwk examples older.fwk',
      `after a reload it stays deleted, the other files stay (${after})`);
    check((await folderFile(page, example)) !== null, 'the examples are all there');
    await ctx.close();
  },

  async 'storage full or blocked: the page says so and the program goes on'() {
    const cases = [
      ['blocked', () => {
        Object.defineProperty(window, 'indexedDB', {
          get() {
            throw new DOMException('The user denied permission to access the database.', 'SecurityError');
          },
        });
      }, 'does not let this page keep files'],
      ['full', () => {
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('Quota exceeded', 'QuotaExceededError');
        };
      }, 'storage for this page is full'],
    ];
    for (const [what, breakStorage, words] of cases) {
      const ctx = await context();
      const page = await ctx.newPage();
      await page.evaluateOnNewDocument(breakStorage);
      await page.goto(`${origin}/index.html?a=-md&a=examples/pulse_and_exponential.fwk`);
      await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
      await type(page, ['f']);
      await saveAs(page, 'kept.fwk');
      const note = await page.evaluate(() => {
        const e = document.getElementById('storage');
        return e.hidden ? '' : e.textContent;
      });
      check(note.includes(words), `${what}: the page says so (${note})`);
      check((await folderFile(page, 'kept.fwk')) !== null &&
        (await page.evaluate(() => window.faltwerk.ended === null && window.faltwerk.wait.kind === 'menu')),
        `${what}: the file is saved for now and the program goes on in its menu`);
      await ctx.close();
    }
  },

  async 'Control-Break, a hidden page, an upload too large'() {
    // Ctrl+C is the browser's copy: the program goes on in its menu.
    {
      const ctx = await context();
      const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await sleep(500);
      check(await page.evaluate(() => window.faltwerk.ended === null && window.faltwerk.wait.kind === 'menu'),
        'Ctrl+C is copy in the page: the program goes on in its menu');
      await ctx.close();
    }
    for (const keys of [['Control', 'Pause'], ['Pause']]) {
      const ctx = await context();
      const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
      if (keys.length === 2) {
        await page.keyboard.down('Control');
        await page.keyboard.press(keys[1]);
        await page.keyboard.up('Control');
      } else {
        await page.keyboard.press(keys[0]);
      }
      await waitFor(page, () => window.faltwerk.ended !== null, 'the end');
      const end = await page.evaluate(() => [window.faltwerk.status, window.faltwerk.output.join('\n')]);
      check(end[0] === 1 && end[1].includes('User pressed Control-Break'),
        `${keys.join('+')} is Control-Break: the program ends as the desktop one does`);
      await ctx.close();
    }

    // Keys typed before the page goes to the background and after it comes
    // back all arrive, once each.
    const native = nativeScreen('sx', ['-md', path.join(examplesDir, 'pulse_and_exponential.fwk')]);
    const ctx = await context();
    const page = await start(ctx, ['-md', 'examples/pulse_and_exponential.fwk']);
    await type(page, ['s']);
    const other = await ctx.newPage();
    await other.bringToFront();
    await other.keyboard.type('qqq');
    // Background pages may be frozen by the browser: no timers, no frames.
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    await sleep(300);
    await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    await page.bringToFront();
    await type(page, ['x']);
    await expectScreen(page, native.name, 'keys around a hidden page');

    const said = await page.evaluate(async () => {
      const input = document.getElementById('upload-file');
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(17 * 1024 * 1024)], 'huge.fwk'));
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
      for (let i = 0; i < 200 && !window.faltwerk.messages.some((t) => t.includes('huge')); i++) {
        await new Promise((r) => setTimeout(r, 20));
      }
      return window.faltwerk.messages.find((t) => t.includes('huge'));
    });
    check(said === 'Not stored: huge.fwk is larger than 16 MB, far too large for a function file.',
      'an upload larger than 16 MB is refused with a message');
    const files = await page.evaluate(() => Module.FS.readdir('/faltwerk'));
    check(!files.includes('huge.fwk'), 'and nothing is stored');
    await ctx.close();
  },

  async 'the pointer reaches the program in screen pixels: scaled, letterboxed, off the picture'() {
    // The page's own layout, and the canvas letterboxed by object-fit with a
    // border and padding around the picture, at device pixel ratios 1 and 2
    // (client coordinates do not change with the ratio). The program waits
    // in the main menu, where a press away from the menu does nothing.
    const letterboxed = { left: 13 + 5 + 10, top: 7 + 5 + 10 + 50, width: 1280, height: 700 };
    for (const dpr of [1, 2]) {
      for (const layout of ['page', 'letterboxed']) {
        const what = `${layout}, device pixel ratio ${dpr}`;
        const ctx = await context();
        const page = await start(ctx, ['-mm'], { width: 1400, height: 1000, deviceScaleFactor: dpr });
        let box = await canvasBox(page);
        if (layout === 'letterboxed') {
          // 1280 x 800 holds the picture at twice its size, 1280 x 700,
          // with bands of 50 above and below.
          await page.evaluate(() => Object.assign(document.getElementById('screen').style, {
            position: 'fixed', left: '13px', top: '7px', width: '1280px', height: '800px',
            border: '5px solid #f00', padding: '10px', objectFit: 'contain', boxSizing: 'content-box',
          }));
          box = letterboxed;
        }
        const points = [[0, 0], [639, 0], [0, 349], [639, 349], [320, 175], [1, 348], [638, 1]];
        for (const [x, y] of points) {
          const p = at(box, x, y);
          await page.mouse.move(p.x, p.y);
        }
        checkSent(await pointerSent(page), points.map(([x, y]) => `move ${x} ${y}`),
          `${what}: the corners and the middle of the screen`);

        if (layout === 'letterboxed') {
          const band = at(box, 100, -10);
          await page.mouse.move(band.x, band.y);
          checkSent(await pointerSent(page), ['move 100 -10'], `${what}: the band above the picture`);
        }

        // A drag that leaves the canvas keeps coming, off the screen and not
        // moved onto it; the mouse let go outside has left.
        const from = at(box, 600, 20);
        const off = at(box, -3, 351);
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        await page.mouse.move(off.x, off.y);
        await page.mouse.up();
        const outside = layout === 'page';  // the letterboxed canvas is still under the mouse
        checkSent(await pointerSent(page),
          ['move 600 20', 'down 600 20 1', 'move -3 351', 'up -3 351 1', ...(outside ? ['leave'] : [])],
          `${what}: a drag off the picture`);
        await ctx.close();
      }
    }
  },

  async 'mouse buttons, a pen, the wheel and the context menu'() {
    const ctx = await context();
    const page = await start(ctx, ['-mm'], { width: 1400, height: 1000 });
    await page.evaluate(() => {
      window.defaults = [];
      for (const type of ['contextmenu', 'wheel']) {
        document.addEventListener(type, (e) => window.defaults.push(`${type} ${e.defaultPrevented}`));
      }
    });
    const box = await canvasBox(page);
    const p = at(box, 600, 20);
    await page.mouse.move(p.x, p.y);
    await pointerSent(page);
    for (const [button, number] of [['left', 1], ['middle', 2], ['right', 3]]) {
      await page.mouse.click(p.x, p.y, { button });
      checkSent(await pointerSent(page), [`down 600 20 ${number}`, `up 600 20 ${number}`], `the ${button} button`);
    }
    await page.mouse.down({ button: 'left' });
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'left' });
    await page.mouse.up({ button: 'right' });
    checkSent(await pointerSent(page), ['down 600 20 1', 'down 600 20 3', 'up 600 20 1', 'up 600 20 3'],
      'a second button pressed and let go while the first is down');

    const cdp = await page.createCDPSession();
    const q = at(box, 610, 30);
    for (const button of ['left', 'right']) {
      await pen(cdp, 'mousePressed', q, button);
      await pen(cdp, 'mouseReleased', q, button);
    }
    checkSent(await pointerSent(page), ['move 610 30', 'down 610 30 1', 'up 610 30 1', 'down 610 30 3', 'up 610 30 3'],
      "a pen's tip and its barrel button");

    // Steps of 100 pixels, the rest kept for the next turn the same way; a
    // turn the other way counts from nothing.
    await page.mouse.move(p.x, p.y);
    await pointerSent(page);
    for (const deltaY of [-100, -250, -50, -70, 100]) await page.mouse.wheel({ deltaY });
    checkSent(await pointerSent(page), ['wheel 1', 'wheel 2', 'wheel 1', 'wheel -1'],
      'the wheel: 1 step, 2.5, 0.5 more, 0.7, then 1 back');
    const defaults = await page.evaluate(() => window.defaults);
    check(defaults.includes('contextmenu true') && defaults.filter((d) => d.startsWith('wheel')).length === 5 &&
      defaults.every((d) => d.endsWith('true')),
      `no context menu and no scrolling over the canvas (${defaults.join(', ')})`);
    await ctx.close();
  },

  async 'fingers: a tap, a drag, two fingers'() {
    const ctx = await context();
    const page = await start(ctx, ['-mm'], { width: 1400, height: 1000, hasTouch: true });
    const box = await canvasBox(page);
    const cdp = await page.createCDPSession();
    const a = at(box, 560, 30);
    const b = at(box, 600, 60);
    const cases = [
      ['a tap', () => page.touchscreen.tap(a.x, a.y),
        ['move 560 30', 'down 560 30 1', 'up 560 30 1', 'leave']],
      ['a drag', async () => {
        await touch(cdp, 'touchStart', [a]);
        await touch(cdp, 'touchMove', [b]);
        await touch(cdp, 'touchEnd', []);
      }, ['move 560 30', 'down 560 30 1', 'move 600 60', 'up 600 60 1', 'leave']],
      ['two fingers 30 ms apart: Escape, and the rest of the touch means nothing', async () => {
        await touch(cdp, 'touchStart', [a]);
        await sleep(30);
        await touch(cdp, 'touchStart', [a, b]);
        await touch(cdp, 'touchMove', [b, a]);
        await touch(cdp, 'touchEnd', []);
      }, ['move 560 30', 'down 560 30 3', 'up 560 30 3', 'leave']],
      ['a second finger once the first has pressed', async () => {
        await touch(cdp, 'touchStart', [a]);
        await sleep(300);
        await touch(cdp, 'touchStart', [a, b]);
        await touch(cdp, 'touchMove', [b, a]);
        await touch(cdp, 'touchEnd', []);
      }, ['move 560 30', 'down 560 30 1', 'up 560 30 1', 'down 560 30 3', 'up 560 30 3', 'leave']],
    ];
    for (const [what, act, want] of cases) {
      await act();
      checkSent(await pointerSent(page), want, what);
    }
    await ctx.close();
  },

  async 'clicks, taps and right clicks do what the desktop program does with them'() {
    // One run, compared after every step with the native program given the
    // same pointing as script tokens. A finger lifted leaves the screen, as
    // a move off it does.
    const ctx = await context();
    const page = await start(ctx, [], { width: 1400, height: 1000, hasTouch: true });
    const box = await canvasBox(page);
    const cdp = await page.createCDPSession();
    const mouse = (x, y, button = 'left') => () => page.mouse.click(at(box, x, y).x, at(box, x, y).y, { button });
    const tap = (x, y) => () => page.touchscreen.tap(at(box, x, y).x, at(box, x, y).y);
    const twoFingers = (x, y) => async () => {
      await touch(cdp, 'touchStart', [at(box, x, y), at(box, x + 20, y)]);
      await touch(cdp, 'touchEnd', []);
    };
    const steps = [
      ['a click on the information screen', mouse(320, 175), '<click 320 175>'],
      ['a click on "G - Show General Information"', mouse(250, 214), '<click 250 214>'],
      ['a tap on the information screen', tap(100, 300), '<click 100 300><move -1 -1>'],
      ['a tap on "D - Define Functions x and h"', tap(250, 142), '<click 250 142><move -1 -1>'],
      ['a right click in the define menu', mouse(600, 20, 'right'), '<rclick 600 20>'],
      ['Q', () => page.keyboard.type('q'), 'q'],
      ['two fingers in the exit menu', twoFingers(320, 175), '<rclick 320 175><move -1 -1>'],
    ];
    let script = '';
    for (const [what, act, keys] of steps) {
      script += keys;
      const native = nativeScreen(script, []);
      await takes(page, act, what);
      await expectScreen(page, native.name, what);
    }

    // A click and a key that come together are taken in the order they came.
    const clickThenKey = nativeScreen(`${script}<click 250 214>q`, []);
    const keyThenClick = nativeScreen(`${script}q<click 250 214>`, []);
    check(!fs.readFileSync(path.join(expectedDir, clickThenKey.name))
      .equals(fs.readFileSync(path.join(expectedDir, keyThenClick.name))), 'the two orders end differently');
    await page.evaluate((p) => {
      const screen = document.getElementById('screen');
      const pointer = (type, buttons) => new PointerEvent(type, {
        bubbles: true, cancelable: true, clientX: p.x, clientY: p.y, pointerId: 1,
        pointerType: 'mouse', isPrimary: true, button: 0, buttons,
      });
      screen.dispatchEvent(pointer('pointerdown', 1));
      screen.dispatchEvent(pointer('pointerup', 0));
      screen.dispatchEvent(new KeyboardEvent('keydown', { key: 'q', bubbles: true, cancelable: true }));
    }, at(box, 250, 214));
    await expectScreen(page, clickThenKey.name, 'a click on G and Q at once');
    await ctx.close();
  },

  async 'a drag in the freehand editor draws what the desktop program draws'() {
    // A mouse drag with one move between press and release, as the
    // script's drag makes it, the pointer then resting in window 1; then a
    // finger dragged on from there, and D.
    const steps = [
      ['a mouse drag in window 1', '<drag 100 30 300 80><move 400 60>', async (box) => {
        await page.mouse.move(at(box, 100, 30).x, at(box, 100, 30).y);
        await page.mouse.down();
        await page.mouse.move(at(box, 300, 80).x, at(box, 300, 80).y);
        await page.mouse.up();
        await page.mouse.move(at(box, 400, 60).x, at(box, 400, 60).y);
      }],
      ['a finger dragged on', '<drag 420 40 560 20><move -1 -1>', async (box) => {
        await touch(cdp, 'touchStart', [at(box, 420, 40)]);
        await touch(cdp, 'touchMove', [at(box, 560, 20)]);
        await touch(cdp, 'touchEnd', []);
      }],
      ['D: x is defined as drawn', 'd', () => page.keyboard.type('d')],
    ];
    const ctx = await context();
    const page = await start(ctx, ['-md'], { width: 1400, height: 1000, hasTouch: true });
    const cdp = await page.createCDPSession();
    // The editor polls the keyboard: its keys are taken without a key wait.
    await type(page, ['a']);
    await type(page, ['x'], { settle: false });
    let script = 'ax';
    await expectScreen(page, nativeScreen(script, ['-md']).name, 'the editor');
    const wait = await page.evaluate(() => window.faltwerk.wait);
    check(wait.kind === 'editor' && wait.keys.some((k) => k.code === 'D'.charCodeAt(0)) &&
      wait.keys.some((k) => k.code === 0x148 && k.label === 'Up'),
      `the page is told the editor waits for its keys (${wait.kind}, ${wait.keys.length} keys)`);
    const box = await canvasBox(page);
    for (const [what, keys, act] of steps) {
      script += keys;
      const native = nativeScreen(script, ['-md']);
      await act(box);
      await expectScreen(page, native.name, what);
    }
    await ctx.close();
  },

  async 'a reload brings back x and h with the level and the axis, and asks first'() {
    const sessionOf = (page) => page.evaluate(() => Module.UTF8ToString(Module._fwk_web_session(1)));
    const ctx = await context();
    const args = ['-dn', '-hf', 'examples/pulse_and_exponential.fwk'];
    const page = await start(ctx, args);
    const asked = [];
    page.on('dialog', (d) => {
      asked.push(d.type());
      d.accept();
    });
    const started = await sessionOf(page);
    // Unchanged functions: the address brings them back, nothing to ask.
    await page.reload();
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait after a reload');
    check(asked.length === 0, 'a reload with the functions the page started with asks nothing');
    // x and h swapped (D, M, S), then reloaded: the page asks, then starts
    // with them, and shows what the desktop program shows when started with
    // the same file, level and axis.
    await type(page, [' ', 'd', 'm', 's', 'Escape', 'Escape']);
    const swapped = await sessionOf(page);
    check(swapped !== started && swapped.startsWith('-dn -hf\nxh\n'), 'the session holds the swapped functions');
    await page.reload();
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait after a reload');
    check(asked.length === 1 && asked[0] === 'beforeunload', `leaving with changed functions asks first (${asked})`);
    check(await sessionOf(page) === swapped, 'after the reload the program has the same functions, level and axis');
    const file = swapped.slice(swapped.indexOf('\n', swapped.indexOf('\n') + 1) + 1);
    const native = nativeScreen('', ['-dn', '-hf', '--exact', 'kept.fwk'], { 'kept.fwk': file });
    await expectScreen(page, native.name, 'the screen after the reload');
    await ctx.close();

    // h alone comes back as h alone; another address of the page in the
    // same tab starts with its own functions.
    const alone = await context();
    const hPage = await start(alone, ['--h', 'examples/rectangular_pulse.fwk']);
    const hSession = await sessionOf(hPage);
    check(hSession.startsWith('-ht\nh\ns,1.0,1.0\n'), 'h alone is h alone');
    await hPage.reload();
    await waitFor(hPage, () => window.faltwerk.keyWaits > 0, 'the first key wait after a reload');
    check(await sessionOf(hPage) === hSession, 'and comes back so after a reload');
    await hPage.goto(`${origin}/index.html?a=examples/triangle_and_echo.fwk`);
    await waitFor(hPage, () => window.faltwerk.keyWaits > 0, 'the first key wait at another address');
    check((await sessionOf(hPage)).startsWith('-ht\nxh\n'), 'another address starts with its own functions');
    await alone.close();
  },

  async 'Copy link starts the program with the same functions; a bad link shows the read error'() {
    const sessionOf = (page) => page.evaluate(() => Module.UTF8ToString(Module._fwk_web_session(1)));
    const folder = (page) => page.evaluate(() => Module.FS.readdir('/faltwerk').sort());
    const ctx = await context();
    await ctx.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await start(ctx, ['-dk', '-hf', '-md', 'examples/pulse_and_exponential.fwk']);
    // A file of the student's with the link's own file name.
    await type(page, ['f']);
    await saveAs(page, 'functions.fwk');
    await waitFor(page, () => Module.FS.analyzePath('/faltwerk/functions.fwk').exists, 'the saved file');
    const saved = await folderFile(page, 'functions.fwk');
    const made = await sessionOf(page);
    await page.click('#copy-link');
    await waitFor(page, () => window.faltwerk.link, 'the link');
    const link = await page.evaluate(() => window.faltwerk.link);
    const copied = await page.evaluate(() => navigator.clipboard.readText().catch(() => null));
    check(copied === link, 'the link is on the clipboard');
    check(/^http:[^#]*\/index\.html#d=xh&o=-dk\.-hf&z=[-_A-Za-z0-9]+$/.test(link), `the link carries the functions, level and axis (${link.length} characters)`);
    await sleep(300);  // the saved file is written to the store in the background
    const opened = await ctx.newPage();
    await opened.goto(link);
    await waitFor(opened, () => window.faltwerk.keyWaits > 0, 'the first key wait of the link');
    check(await sessionOf(opened) === made, 'the link starts with the same functions, level and axis');
    check(await opened.evaluate(() => location.hash === ''), 'and leaves the address without its fragment');
    const still = await folderFile(opened, 'functions.fwk');
    check(still && still.equals(saved), 'the saved file of the same name is untouched');
    await ctx.close();

    // Fragments that hold no function file: the program's read-error
    // panel, as for the same bytes given to the desktop program; nothing is
    // stored.
    const bad = ['d=xh&z=AAAA', 'z=' + Buffer.from('s,1,1\nv,9,9\n').toString('base64url'),
      't=' + encodeURIComponent('\u0000\u00ff<script>'), 'z=' + 'A'.repeat(5000) + '&d=x'];
    for (const fragment of bad) {
      const c = await context();
      const p = await c.newPage();
      await p.goto(`${origin}/index.html#${fragment}`);
      await waitFor(p, () => window.faltwerk.keyWaits > 0, 'the first key wait of a bad link');
      const [bytes, files] = await p.evaluate(() =>
        [[...Module.FS.readFile('/link/functions.fwk')], Module.FS.readdir('/faltwerk').sort()]);
      const args = ['--exact', ...(fragment.includes('d=x') && !fragment.includes('d=xh') ? ['--x'] : []), 'link.fwk'];
      const native = nativeScreen('', args, { 'link.fwk': Buffer.from(bytes) });
      // The middle panel names the file, which has another name here.
      const middlePanel = { left: 164, top: 309, right: 476, bottom: 349 };
      await expectScreen(p, native.name, `the link #${fragment.slice(0, 24)}... (apart from the file's name)`, middlePanel);
      check(JSON.stringify(files) === JSON.stringify(['.', '..', 'examples']), 'nothing is stored');
      await c.close();
    }
  },

  async 'a bad command line in the address shows the program\'s message and the way to the plain page'() {
    const ctx = await context();
    const page = await ctx.newPage();
    await page.goto(`${origin}/index.html?a=--frobnicate`);
    await waitFor(page, () => window.faltwerk.ended !== null, 'the end');
    const shown = await page.evaluate(() => ({
      output: document.getElementById('ended-output').textContent,
      outputShown: !document.getElementById('ended-output').hidden,
      link: document.getElementById('plain-page').getAttribute('href'),
      linkShown: !document.getElementById('plain-page').hidden,
    }));
    check(shown.outputShown && shown.output.includes('unknown option --frobnicate'),
      `the program's own message is shown (${JSON.stringify(shown.output)})`);
    check(shown.linkShown && shown.link === '/index.html', 'with a link to the plain page');
    await page.click('#plain-page');
    await waitFor(page, () => window.faltwerk && window.faltwerk.keyWaits > 0, 'the plain page');
    check(await page.evaluate(() => window.faltwerk.ended === null), 'which starts the program');
    await ctx.close();
  },

  async 'what runs without a screen comes with the full program, loaded only for it'() {
    const ctx = await context();
    const programs = (page) => page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => e.name.replace(/^.*\//, '')).filter((n) => /^faltwerk.*\.(js|wasm)$/.test(n)));
    // A key script that looks like an option is keys: the page reads the
    // command line as the program does.
    const plain = await start(ctx, ['--keys', '--csv', '-dn']);
    const plainLoaded = await programs(plain);
    check(plainLoaded.sort().join(' ') === 'faltwerk.js faltwerk.wasm',
      `a run on the screen loads faltwerk alone (${plainLoaded})`);
    await plain.close();

    // A sheet, as the desktop program writes it for the same command line.
    const page = await ctx.newPage();
    await page.goto(`${origin}/index.html?a=--cases=sheet.md&a=examples/triangle_and_echo.fwk`);
    await waitFor(page, () => window.faltwerk.ended !== null, 'the end of the sheet\'s run');
    const dir = fs.mkdtempSync(path.join(work, 'native-'));
    fs.mkdirSync(path.join(dir, 'examples'));
    fs.copyFileSync(path.join(examplesDir, 'triangle_and_echo.fwk'), path.join(dir, 'examples', 'triangle_and_echo.fwk'));
    execFileSync(nativeBinary, ['--cases=sheet.md', 'examples/triangle_and_echo.fwk'], { cwd: dir, stdio: 'pipe' });
    const sheet = await folderFile(page, 'sheet.md');
    const listed = await page.evaluate(() => [...document.getElementById('saved').options].map((o) => o.value));
    check(await page.evaluate(() => window.faltwerk.status) === 0 && sheet !== null &&
      sheet.equals(fs.readFileSync(path.join(dir, 'sheet.md'))) && listed.includes('sheet.md'),
    `--cases ends with status 0; sheet.md equals the desktop program's and is in the Download list (${listed})`);
    check((await programs(page)).includes('faltwerk-full.wasm'), 'the full program was loaded for it');
    // Start again makes a new instance of the same program, not downloaded again.
    await page.click('#restart');
    await waitFor(page, () => window.faltwerk.starts === 2 && window.faltwerk.ended !== null, 'the second run\'s end');
    const again = await page.evaluate(() => ({
      status: window.faltwerk.status,
      fullFetches: performance.getEntriesByType('resource').filter((e) => e.name.endsWith('/faltwerk-full.wasm')).length,
    }));
    check(again.status === 0 && again.fullFetches === 1, `Start again runs it again from the kept module (${JSON.stringify(again)})`);
    await ctx.close();
  },

  async 'an embedded page takes no focus, does not scroll its lecture page, and says why full screen fails'() {
    fs.writeFileSync(path.join(hostDir, 'lecture.html'), `<!doctype html><meta charset="utf-8">
      <body style="margin:0"><p style="height:1500px">The lecture.</p>
      <iframe src="${origin}/index.html?embed=1" width="700" height="400" title="Faltwerk"></iframe>
      <p style="height:1500px"></p></body>`);
    const ctx = await context();
    const page = await ctx.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    // The lecture page comes from another origin, as it would (a frame of
    // the same origin may go full screen without being allowed to).
    await page.goto(`${origin.replace('127.0.0.1', 'localhost')}/__host/lecture.html`);
    const frame = await (await page.$('iframe')).contentFrame();
    await frame.waitForFunction(() => window.faltwerk && window.faltwerk.keyWaits > 0, { timeout: 15000 });
    await sleep(300);
    const host = await page.evaluate(() => ({ scrollY: window.scrollY, active: document.activeElement.tagName }));
    check(host.scrollY === 0 && host.active === 'BODY',
      `the lecture page keeps its place and its focus (scrolled ${host.scrollY}, focus on ${host.active})`);
    const inside = await frame.evaluate(() => ({
      focused: document.hasFocus(),
      chrome: ['header', '#help', '#hint', '#status'].filter((q) => getComputedStyle(document.querySelector(q)).display !== 'none'),
      scrolls: document.documentElement.scrollHeight > innerHeight && getComputedStyle(document.documentElement).overflowY !== 'hidden',
    }));
    check(!inside.focused && inside.chrome.length === 0 && !inside.scrolls,
      `the frame shows the screen alone, unfocused (${JSON.stringify(inside)})`);
    // A click gives it the keyboard; F11 there says why full screen fails.
    await page.evaluate(() => document.querySelector('iframe').scrollIntoView());
    const canvas = await frame.$('#screen');
    await canvas.click();
    const before = await frame.evaluate(() => window.faltwerk.keyWaits);
    await page.keyboard.press('Space');
    await frame.waitForFunction((n) => window.faltwerk.keyWaits > n, { timeout: 5000 }, before);
    await page.keyboard.press('F11');
    await frame.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 5000 }).catch(() => {});
    const notice = await frame.evaluate(() => !document.getElementById('notice').hidden && document.getElementById('notice').textContent);
    check(typeof notice === 'string' && notice.includes('allow="fullscreen"'), `full screen refused in a frame is explained (${notice})`);
    await ctx.close();
  },

  // ---- a quiet page: no work while the program waits, no oscillator in
  // silence, no slide in a hidden tab

  async 'waiting for a key the page does no work, and a key or the pointer is answered at once'() {
    // Every timer and animation frame callback the page runs is counted.
    const countTimers = () => {
      window.timerCalls = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
        const original = window[name];
        window[name] = function (fn, ...rest) {
          if (typeof fn !== 'function') return original.call(window, fn, ...rest);
          return original.call(window, function (...args) {
            window.timerCalls++;
            return fn.apply(this, args);
          }, ...rest);
        };
      }
      window.addEventListener('keydown', () => {
        window.keyDownAt = performance.now();
      }, true);
    };
    const ctx = await context();
    const page = await start(ctx, [], undefined, countTimers);
    await type(page, [' ']);
    await expectScreen(page, golden('main_menu.png'), 'the main menu');
    await page.evaluate(() => {
      const keyWait = Module.page.keyWait;
      Module.page.keyWait = () => {
        window.keyWaitAt = performance.now();
        keyWait();
      };
    });
    await sleep(1500);  // the audio started by the key settles
    const quiet = () => page.evaluate(() => [window.timerCalls, window.faltwerk.resumes]);
    const before = await quiet();
    await sleep(2500);
    const after = await quiet();
    check(after[0] === before[0] && after[1] === before[1],
      `at the main menu, over 2.5 s, no timer fires and the program never wakes ` +
      `(${after[0] - before[0]} timer callbacks, ${after[1] - before[1]} wakes)`);
    await type(page, ['d']);
    const answer = await page.evaluate(() => window.keyWaitAt - window.keyDownAt);
    check(answer >= 0 && answer < 100, `a key is answered at once (the next key wait ${answer.toFixed(1)} ms after it)`);
    await expectScreen(page, nativeScreen(' d', []).name, 'the define menu');
    await type(page, ['Escape']);
    // The pointer over a menu line lights it, with nothing else to wake the
    // program after the move.
    const box = await canvasBox(page);
    await page.mouse.move(at(box, 260, 178).x, at(box, 260, 178).y);
    await expectScreen(page, nativeScreen(' d<esc><move 260 178>', []).name, 'the line under the pointer');
    // A key read in a hidden tab takes a key at once too (the program's
    // pauses, a beep's or a slide's, wait there until the tab is shown).
    const other = await ctx.newPage();
    await other.bringToFront();
    const waits = await page.evaluate(() => [document.visibilityState, window.faltwerk.keyWaits]);
    await page.keyboard.press('d');
    const taken = await waitFor(page, (n) => window.faltwerk.keyWaits > n, 'the key in a hidden tab', waits[1], 3000);
    check(waits[0] === 'hidden' && taken, `a key in a hidden tab (${waits[0]}) is taken at once`);
    await ctx.close();
  },

  async 'an oscillator runs only while a tone sounds, and no beep is lost'() {
    // Oscillators as the Web Audio API sees them started and stopped.
    const watchOscillators = () => {
      window.oscillators = { running: 0, log: [] };
      const { start, stop } = OscillatorNode.prototype;
      OscillatorNode.prototype.start = function (when = 0) {
        window.oscillators.running++;
        this.addEventListener('ended', () => window.oscillators.running--);
        window.oscillators.log.push({ start: Math.max(when, this.context.currentTime), hz: this.frequency.value });
        return start.call(this, when);
      };
      OscillatorNode.prototype.stop = function (when = 0) {
        window.oscillators.log.at(-1).stop = Math.max(when, this.context.currentTime);
        return stop.call(this, when);
      };
    };
    const ctx = await context();
    const page = await start(ctx, [], undefined, watchOscillators);
    const silent = async (what) => {
      const [running, audio] = await page.evaluate(() => [window.oscillators.running, window.faltwerk.audio()]);
      check(running === 0 && audio === 'suspended', `${what}: no oscillator runs, audio suspended (${running}, ${audio})`);
    };
    // The first key starts the audio; 7, a key the main menu does not
    // take, beeps while it starts.
    await type(page, [' ', '7']);
    await sleep(1500);
    await silent('a second after a beep');
    // A beep while the audio is suspended sounds once it has woken up, as
    // long as it should; one while it is awake sounds at once.
    await type(page, ['7']);
    await sleep(300);
    // How many run as the program ends the third beep.
    await page.evaluate(() => {
      const tone = Module.page.tone;
      Module.page.tone = (hz) => {
        if (hz === 0) window.oscillators.atSilence = window.oscillators.running;
        tone(hz);
      };
    });
    await type(page, ['7']);
    await sleep(1500);
    const during = await page.evaluate(() => window.oscillators.atSilence);
    check(during === 1, `one oscillator runs while a tone sounds (${during})`);
    const log = await page.evaluate(() => window.oscillators.log);
    const tones = await page.evaluate(() => window.faltwerk.tones.join(' '));
    const lengths = log.map((o) => o.stop - o.start);
    check(log.length === 3 && log.every((o) => o.hz === 3000) && lengths.every((l) => l >= 0.07 && l < 0.5),
      `each beep started one oscillator at its pitch and stopped it after the beep's 75 ms ` +
      `(${log.map((o) => `${o.hz} Hz for ${((o.stop - o.start) * 1000).toFixed(0)} ms`).join(', ')}; tones ${tones})`);
    await silent('a second after the last beep');
    await ctx.close();
  },

  async 'a hidden tab pauses the slide, which goes on at its pace when shown again'() {
    const ctx = await context();
    // The tab that will hide it is opened first: opening one takes time the
    // slide would miss.
    const other = await ctx.newPage();
    const page = await start(ctx, ['--report-pace', '-da', '-me', 'examples/rectangular_pulse.fwk']);
    await page.bringToFront();
    await type(page, [' ', ' ']);
    await type(page, [' '], { settle: false });  // the slide: 650 steps of 4.5 ms
    await sleep(1000);
    const canvasSum = () => page.evaluate(() => {
      const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
      let sum = 0;
      for (let i = 0; i < data.length; i += 4) sum = (sum * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) % 1000000007;
      return sum;
    });
    await other.bringToFront();
    await sleep(200);
    const clocks = () => page.evaluate(() => [performance.now(), Module.page.now()]);
    const hidden = await page.evaluate(() => document.visibilityState);
    const shownBefore = await canvasSum();
    const clocksBefore = await clocks();
    await sleep(2500);
    const clocksAfter = await clocks();
    const shownAfter = await canvasSum();
    const finished = await page.evaluate(() => window.faltwerk.output.some((l) => l.includes('slide of')));
    check(hidden === 'hidden' && shownBefore === shownAfter && !finished,
      `in a hidden tab (${hidden}) the step shown stays for 2.5 s and the slide does not finish unseen`);
    const [wall, program] = [0, 1].map((i) => clocksAfter[i] - clocksBefore[i]);
    check(program === 0,
      `the program's clock stands still there (${program.toFixed(0)} ms in ${wall.toFixed(0)} ms by the wall clock)`);
    await page.bringToFront();
    const moved = await waitFor(page, (sum) => {
      const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
      let s = 0;
      for (let i = 0; i < data.length; i += 4) s = (s * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) % 1000000007;
      return s !== sum;
    }, 'the slide to go on', shownAfter, 2000);
    check(moved, 'shown again, the slide goes on');
    await waitFor(page, () => window.faltwerk.output.some((l) => l.includes('slide of')), 'the slide');
    const report = await page.evaluate(() => window.faltwerk.output.find((l) => l.includes('slide of')));
    // Counted, the hidden time alone would make it 1.8 times as long; how
    // long it took by the wall clock is reported only (see the whole run's
    // pace above). The steps and their pace are the native program's.
    console.log(`  (in the browser, by the wall clock: ${report})`);
    expectNativePace(report, ['-da', '-me', path.join(examplesDir, 'rectangular_pulse.fwk')]);
    await ctx.close();
  },

  // ---- offline, installing, small downloads

  async 'Start again starts a new run without the network, with the folder as it was'() {
    const ctx = await context();
    const page = await start(ctx, []);
    await sendUpload(page, 'kept.fwk', fs.readFileSync(path.join(examplesDir, 'sinc.fwk')));
    check((await uploadSaid(page) || '').startsWith('Stored as kept.fwk'), 'a file is stored in the first run');
    await sleep(300);  // the browser's storage is written in the background
    await type(page, [' ', 'q']);
    await page.keyboard.type('q');
    await waitFor(page, () => window.faltwerk.ended !== null, 'the end');
    const first = await page.evaluate(() => window.Module);
    await page.setOfflineMode(true);
    await page.click('#restart');
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the second run\'s first key wait');
    await page.setOfflineMode(false);  // for the picture to compare with
    await expectScreen(page, golden('information.png'), 'started again offline');
    const run = await page.evaluate((first) => ({
      starts: window.faltwerk.starts,
      fresh: window.faltwerk.ended === null && window.faltwerk.status === null && window.faltwerk.started !== null &&
        window.faltwerk.firstFrame >= window.faltwerk.started && window.faltwerk.output.length === 0,
      shown: document.getElementById('ended').classList.contains('shown'),
      focused: document.activeElement === document.getElementById('screen'),
      newInstance: window.Module !== first && typeof window.Module._fwk_web_key === 'function',
    }), first);
    check(run.starts === 2 && run.fresh && !run.shown && run.focused && run.newInstance,
      `a new instance runs, the page's state is the new run's, the screen has the keyboard (${JSON.stringify(run)})`);
    check((await folderFile(page, 'kept.fwk')) !== null, 'the stored file is in the new run\'s folder');
    await type(page, [' ']);
    await expectScreen(page, golden('main_menu.png'), 'a key in the new run');
    const examples = await page.evaluate(() => Module.FS.readdir('/faltwerk/examples').length - 2);
    check(examples === fs.readdirSync(examplesDir).filter((f) => f.endsWith('.fwk')).length,
      `every example is in the new run's folder, offline (${examples})`);
    await ctx.close();
  },

  async 'once visited, the site starts offline and can be installed'() {
    // Installing needs a profile that is not incognito: the browser's own.
    const page = await browser.defaultBrowserContext().newPage();
    await page.goto(`${origin}/index.html`);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `the site can be installed (${JSON.stringify(installabilityErrors)})`);
    const icons = ['icon-192.png', 'icon-512.png'].map((f) => {
      const png = fs.readFileSync(path.join(site, f));
      return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
    });
    check(icons.join(' ') === '192x192 512x512', `its icons are 192 and 512 pixels square (${icons})`);
    await page.setOfflineMode(true);
    await page.goto(`${origin}/index.html?a=-md&a=examples/pulse_and_exponential.fwk`);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait offline');
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'offline, the service worker serves the page');
    await page.setOfflineMode(false);
    await expectScreen(page, nativeScreen('', ['-md', path.join(examplesDir, 'pulse_and_exponential.fwk')]).name,
      'started offline with an example');
    await page.close();
  },

  async 'a new build replaces the old one and its cache; a site between two builds is not taken'() {
    // A copy of the site, rebuilt: a changed guide, the worker written again.
    const copy = fs.mkdtempSync(path.join(work, 'site-'));
    fs.cpSync(site, copy, { recursive: true });
    const finish = () => execFileSync(process.execPath,
      [path.join(path.dirname(new URL(import.meta.url).pathname), '../../web/finish_site.mjs'), copy],
      { encoding: 'utf8' }).match(/build (\w+)/)[1];
    const served = await serveSite(copy);
    const ctx = await context();
    const page = await ctx.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
    await page.goto(`${served.origin}/index.html?a=`);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The builds whose caches this origin holds.
    const builds = () => page.evaluate(async () => (await caches.keys()).map((k) => k.split(' ').pop()).join(' '));
    const guide = () => page.evaluate(async () => (await (await fetch('guide.html')).text()).includes('rebuilt'));
    const old = await builds();
    fs.appendFileSync(path.join(copy, 'guide.html'), '<!-- rebuilt -->\n');
    const build = finish();
    check(build !== old, `the rebuilt site has another build (${old}, then ${build})`);
    // The page loads again: the new build takes over (this is the only
    // page, and untouched), and the page loads once more, from it.
    let loads = 0;
    page.on('load', () => loads++);
    await page.reload();
    for (let i = 0; i < 300 && loads < 2; i++) await sleep(50);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait of the new build');
    check(loads === 2 && (await builds()) === build && (await guide()),
      `the page loaded again from the new build, whose cache alone is left (${loads} loads; ${await builds()})`);
    // A server caught between two builds: the worker says one build, a file is of another.
    fs.appendFileSync(path.join(copy, 'guide.html'), '<!-- again -->\n');
    finish();
    fs.appendFileSync(path.join(copy, 'page.js'), '// half-way\n');
    for (const ext of ['.gz', '.br']) fs.rmSync(path.join(copy, 'page.js' + ext));
    const registration = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      try {
        await r.update();
      } catch (e) {
        // an install that fails may reject the update
      }
      for (let i = 0; i < 100 && r.installing; i++) await new Promise((done) => setTimeout(done, 50));
      return { waiting: !!r.waiting };
    });
    check(!registration.waiting && (await builds()) === build,
      `a site between two builds is not installed; the last good build stays (${await builds()})`);
    await ctx.close();
    served.close();
  },

  async 'the compressed copies hold the files; the server sends them'() {
    const copies = fs.readdirSync(site).filter((f) => /\.(gz|br)$/.test(f));
    const wrong = copies.filter((f) => {
      const packed = fs.readFileSync(path.join(site, f));
      const unpacked = f.endsWith('.gz') ? zlib.gunzipSync(packed) : zlib.brotliDecompressSync(packed);
      return !unpacked.equals(fs.readFileSync(path.join(site, f.slice(0, -3))));
    });
    const needed = ['index.html', 'page.js', 'faltwerk.js', 'faltwerk.wasm', 'sw.js', 'guide.html']
      .flatMap((f) => [f + '.gz', f + '.br']).filter((f) => !copies.includes(f));
    check(wrong.length === 0 && needed.length === 0,
      `every .gz and .br copy decompresses to its file (${copies.length} copies; wrong: ${wrong}; missing: ${needed})`);
    const ctx = await context();
    const page = await start(ctx, []);
    const wasm = await page.evaluate(() => performance.getEntriesByType('resource').filter((e) => e.name.endsWith('/faltwerk.wasm'))
      .map((e) => [e.encodedBodySize, e.decodedBodySize])[0]);
    const br = fs.statSync(path.join(site, 'faltwerk.wasm.br')).size;
    check(wasm && wasm[0] === br && wasm[1] === fs.statSync(path.join(site, 'faltwerk.wasm')).size,
      `the browser got faltwerk.wasm as brotli and unpacked it (${wasm})`);
    await ctx.close();
  },

  async 'the examples the command line does not name come after the first frame, and read at once'() {
    const ctx = await context();
    const page = await ctx.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
    // sinc.fwk comes late: a key that reads it has to wait for it.
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('/examples/sinc.fwk')) setTimeout(() => request.continue(), 1500);
      else request.continue();
    });
    await page.goto(`${origin}/index.html?a=-md&a=examples/pulse_and_exponential.fwk`);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
    const missing = await page.evaluate(() => !Module.FS.analyzePath('/faltwerk/examples/sinc.fwk').exists);
    check(missing, 'sinc.fwk is not in the folder yet when the keys come');
    await type(page, ['f']);
    await type(page, ['1', ...'examples/sinc.fwk'], { settle: false });
    await type(page, ['Enter']);
    const native = nativeScreen('f1examples/sinc.fwk<enter>', ['-md', 'examples/pulse_and_exponential.fwk'],
      Object.fromEntries(['pulse_and_exponential.fwk', 'sinc.fwk'].map((f) =>
        ['examples/' + f, fs.readFileSync(path.join(examplesDir, f))])));
    await expectScreen(page, native.name, 'reading examples/sinc.fwk typed before it came');
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.name.includes('/examples/'))
      .map((e) => [e.name.replace(/^.*\//, ''), e.startTime >= window.faltwerk.firstFrame]));
    const early = fetched.filter(([, after]) => !after).map(([name]) => name);
    const all = fs.readdirSync(examplesDir).filter((f) => f.endsWith('.fwk')).length;
    check(early.join() === 'pulse_and_exponential.fwk' && fetched.length === all,
      `before the first frame only the example named was fetched (${early}; ${fetched.length} in all)`);
    await ctx.close();
  },

  // ---- the key bar, the keypad and what the screen says

  async 'on a touch tablet the key bar and the keypad define a shape and save it, no keyboard'() {
    const ctx = await context();
    const page = await start(ctx, ['-md'], { width: 1024, height: 768, hasTouch: true, isMobile: true });
    const bar = () => page.evaluate(() => {
      const keybar = document.getElementById('keybar');
      const r = keybar.getBoundingClientRect();
      const screen = document.getElementById('screen').getBoundingClientRect();
      return {
        shown: !keybar.hidden, kind: keybar.className, classed: document.body.classList.contains('fwk-keys'),
        buttons: [...keybar.querySelectorAll('button')].map((b) => {
          const box = b.getBoundingClientRect();
          return { code: b.dataset.code, label: b.textContent, width: box.width, height: box.height };
        }),
        barBottom: r.bottom, screenBottom: screen.bottom, screenHeight: screen.height, innerHeight,
      };
    });
    // A tap on the bar's button for a key (a character, or a code), once
    // the bar offers it. An entry reads its keys while it blinks its
    // cursor, without a key wait: the pictures compared later wait for them.
    const tap = async (key) => {
      const code = typeof key === 'number' ? key : key.charCodeAt(0);
      const selector = `#keybar button[data-code="${code}"]`;
      if (!await waitFor(page, (s) => document.querySelector(s), `a button for ${JSON.stringify(key)}`, selector)) {
        check(false, `a button for ${JSON.stringify(key)} on the bar`);
        return;
      }
      const point = await page.evaluate((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      }, selector);
      await page.touchscreen.tap(point.x, point.y);
    };
    const tapShift = async () => {
      const point = await page.evaluate(() => {
        const r = document.querySelector('#keybar button[data-shift]').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.touchscreen.tap(point.x, point.y);
    };

    let shown = await bar();
    const menuCodes = shown.buttons.map((b) => String.fromCharCode(Number(b.code))).join('');
    check(shown.shown && shown.classed && shown.kind === '' && menuCodes.includes('S'),
      `a touch screen shows the define menu's keys under the screen (${menuCodes})`);
    check(shown.buttons.every((b) => b.width >= 44 && b.height >= 44),
      'every button is at least 44 by 44 CSS pixels');
    check(shown.barBottom <= shown.innerHeight && shown.screenHeight === 350,
      `the bar fits under the screen, which keeps its size (${shown.screenHeight} px high, bar ends at ` +
      `${shown.barBottom} of ${shown.innerHeight})`);

    // The rectangle: its centre -.2, its width 4e-1, its height as offered.
    for (const k of ['S', 'X', 'R']) await tap(k);
    await waitFor(page, () => window.faltwerk.wait.kind === 'number', 'the first number');
    shown = await bar();
    const pad = shown.buttons.map((b) => b.label).join(' ');
    check(shown.kind.includes('number-pad') && /\b0\b/.test(pad) && pad.includes('.') && pad.includes('-') &&
      pad.includes('e') && pad.includes('Backspace') && pad.includes('Enter') && pad.includes('Esc'),
      `a number's entry shows a keypad (${pad})`);
    for (const k of ['-', '.', '3', 8, '2', 13, '4', 'e', '-', '1', 13, 13]) await tap(k);
    let script = 'SXR-.3<bs>2<enter>4e-1<enter><enter>';
    await expectScreen(page, nativeScreen(script, ['-md']).name, 'the rectangle defined by taps');

    // Saved as "Rect": a name's keypad, with Shift for the capital.
    await tap('F');
    await tap('4');
    await waitFor(page, () => window.faltwerk.wait.kind === 'text', 'the name');
    shown = await bar();
    check(shown.kind.includes('text-pad') && shown.buttons.some((b) => b.label === 'q') &&
      shown.buttons.some((b) => b.label === '_') && shown.buttons.some((b) => b.label === 'Enter'),
      `a name's entry shows a keypad of letters, digits and the signs a file name may have ` +
      `(${shown.buttons.length} keys)`);
    check(shown.barBottom <= shown.innerHeight && shown.screenHeight === 350,
      `the keypad fits under the screen too (bar ends at ${shown.barBottom} of ${shown.innerHeight})`);
    await tapShift();
    await tap('R');
    await tapShift();
    for (const k of ['e', 'c', 't', 13]) await tap(k);
    script += 'F4Rect<enter>';
    const native = nativeScreen(script, ['-md']);
    await expectScreen(page, native.name, 'saved by taps');
    const saved = await folderFile(page, 'Rect.fwk');
    const want = fs.readFileSync(path.join(native.dir, 'Rect.fwk'));
    check(saved && saved.equals(want), 'Rect.fwk holds what the desktop program writes for the same keys');
    check(await page.evaluate(() => document.activeElement === document.getElementById('screen') ||
      document.activeElement === document.body), 'no button took the focus');
    await ctx.close();
  },

  async 'the key bar on a desktop: only when asked for, and the keyboard keeps working'() {
    const ctx = await context();
    const plain = await start(ctx, ['-md']);
    check(await plain.evaluate(() => document.getElementById('keybar').hidden &&
      !document.body.classList.contains('fwk-keys')), 'without a touch screen the bar is not shown');
    await plain.close();
    const page = await ctx.newPage();
    page.on('pageerror', (e) => console.log(`  page error: ${e.message} ${e.stack}`));
    await page.goto(`${origin}/index.html?a=-md&a=examples/pulse_and_exponential.fwk&keys=1`);
    await waitFor(page, () => window.faltwerk.keyWaits > 0, 'the first key wait');
    const box = await page.evaluate(() => {
      const r = document.querySelector('#keybar button[data-code="83"]').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    // The program waits for input without a timer: the button must wake it.
    const before = await page.evaluate(() => window.faltwerk.keyWaits);
    await page.mouse.click(box.x, box.y);
    check(await waitFor(page, (n) => window.faltwerk.keyWaits > n, 'the click on S', before, 2000),
      'a click on S is answered at once, as the key is');
    const focus = await page.evaluate(() => document.activeElement.id);
    check(focus === 'screen', `?keys=1 shows the bar; a click on it leaves the focus on the screen (${focus})`);
    await type(page, ['x', 'r']);
    await expectScreen(page, golden('shape_rectangle.png'), 'S clicked, X and R typed');
    const sizes = await page.evaluate(() => {
      window.faltwerk.showKeys(false);
      const hidden = document.getElementById('keybar').hidden;
      window.faltwerk.showKeys(true);
      return [hidden, document.getElementById('keybar').hidden];
    });
    check(sizes[0] === true && sizes[1] === false, 'showKeys(false) hides the bar, showKeys(true) shows it');
    await ctx.close();
  },

  async 'a live region says the panels\' and the menu\'s lines'() {
    const ctx = await context();
    const page = await start(ctx, []);
    const region = () => page.evaluate(() => {
      const r = document.getElementById('screen-text');
      return {
        live: r.getAttribute('aria-live'), role: r.getAttribute('role'),
        lines: [...r.children].map((p) => p.textContent), told: window.faltwerk.screenText,
      };
    });
    let said = await region();
    check(said.live === 'polite' && said.role === 'log' && said.lines.includes('Press') &&
      said.lines.includes('any key') && said.lines.includes('Version 4.8'),
      `the information screen's texts are in the live region (${said.lines.join(' | ')})`);
    await type(page, [' ']);
    said = await region();
    const menu = ['Main Menu', 'D - Define Functions x and h', 'H - Define Horizontal Axis',
      'E - Execute Convolution', 'C - Clear This Window From Screen', 'G - Show General Information',
      'Q - Quit Faltwerk'];
    const at = menu.map((l) => said.lines.indexOf(l));
    check(at.every((i, k) => i >= 0 && (k === 0 || i > at[k - 1])) &&
      said.lines.indexOf('Press') > at[at.length - 1] && said.lines.includes('D, H, E, C, G or Q') &&
      said.lines.includes('Mathematical definition of the convolution operation') &&
      !said.lines.includes('Version 4.8') && JSON.stringify(said.lines) === JSON.stringify(said.told),
      `the main menu's lines, then its panels (${said.lines.join(' | ')})`);
    // A line that stays keeps its paragraph: only what changed is said.
    await page.evaluate(() => {
      for (const p of document.getElementById('screen-text').children) p.dataset.before = '1';
    });
    await type(page, ['d']);
    const kept = await page.evaluate(() => [...document.getElementById('screen-text').children]
      .map((p) => [p.textContent, p.dataset.before === '1']));
    const keptLine = kept.find(([t]) => t === 'Mathematical definition of the convolution operation');
    check(keptLine && keptLine[1] && kept.some(([, old]) => !old) && !kept.some(([t]) => t === 'Main Menu'),
      `in the define menu the middle panel's line is the same paragraph, the menu's lines are new ` +
      `(${kept.map(([t, old]) => (old ? '' : '+') + t).join(' | ')})`);
    await ctx.close();
  },
};

await run.runAll(tests, async () => {
  await browser.close();
  server.close();
});
