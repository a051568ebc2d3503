// The page around Faltwerk's WebAssembly build: the canvas the program draws
// into, the keyboard, the mouse, fingers and pens on the canvas, the
// speaker, the program's folder (each file kept in the browser's IndexedDB)
// with uploads, downloads and deleting, and the command line taken from the
// address (every "a=" parameter is one argument, in order).
//
// The program reaches this file through Module.page (see
// src/platform/backends/browser_backend.cpp); the page reaches the program
// through its exports, _fwk_web_key, _fwk_web_pointer, _fwk_web_press (the
// key bar's keys) and _fwk_web_upload, and through Module.FS.
//
// What the program waits for. At every key read the program says what it
// takes, for a page that offers buttons in place of a keyboard. The page
// keeps it as window.faltwerk.wait, an object { kind, keys }:
//   kind  "any-key" (any key goes on), "menu" (one of a menu's keys),
//         "number" or "text" (a line being typed), "run" (the keys of a
//         convolution run) or "editor" (the freehand editor's keys);
//   keys  [{ code, label }]: the keys it takes, each with the words for a
//         button. code is a character code (32 the space bar, 27 Escape,
//         13 Enter, 68 "D"), or 0x100 plus the scan code of an extended key
//         (0x148 Up, 0x150 Down, 0x14B Left, 0x14D Right, 0x13B F1, ...).
// The canvas's data-wait attribute holds the kind, and the canvas fires a
// "faltwerk-wait" event (it bubbles; detail is the same object) whenever
// the wait changes. Once the program has ended, wait is null and the
// attribute is gone.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 350;
  const FOLDER = '/faltwerk';  // the program's current folder
  const UPLOAD_LIMIT = 16 * 1024 * 1024;
  const DEFAULT_ARGS = ['examples/pulse_and_exponential.fwk'];

  const $ = (id) => document.getElementById(id);
  // ?embed=1: a lecture page shows Faltwerk in an <iframe>. Nothing but the
  // screen (and the key bar where there is one), and the page takes no
  // focus before the student clicks or taps into it, so the lecture page
  // neither loses its keyboard nor scrolls.
  const embedded = new URLSearchParams(location.search).get('embed') === '1';
  if (embedded) document.documentElement.classList.add('embed');
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  // The program's picture of the canvas (RGBA, in its memory): an ImageData
  // over it, made again when that memory has grown (and so moved).
  let image = null;

  // What tests and measurements read: when the program started, when its
  // first frame was shown, when it ended and with which status, what it
  // printed.
  const state = (window.faltwerk = {
    started: null,
    firstFrame: null,
    ended: null,
    status: null,
    output: [],
    messages: [],
    keyWaits: 0,  // how often the program has begun to wait for a key
    hint: '',  // which keys do what just now, as the line under the canvas says
    fullScreen: false,  // the screen fills the monitor
    escapeLocked: false,  // and Escape reaches the program there (Keyboard Lock)
    tones: [],  // the last tones asked for, in Hz (0: silence)
    wait: null,  // what the program waits for (see the top of this file)
    screenText: [],  // the texts on the screen at the last key read, in reading order
    // The last pointer events handed to the program, oldest first:
    // { kind: 'move' | 'down' | 'up' | 'wheel' | 'leave', x, y, button, steps }.
    pointer: [],
    audio: () => (audio ? audio.state : 'none'),
  });

  let running = false;
  let keyBuffer = 0;

  function say(text) {
    $('status').textContent = text;
    state.messages.push(text);
  }

  function print(line) {
    state.output.push(line);
    $('output').textContent += line + '\n';
  }

  // ---- the speaker: a square wave, allowed once the user has pressed a key
  //
  // An oscillator runs only while a tone sounds: one starts for each tone
  // and stops at silence, each edge a few milliseconds' fade so that neither
  // clicks, and the audio context is suspended once the speaker has been
  // silent for a second, so that a silent page costs the computer nothing.
  // A tone asked for while the context wakes up again sounds once it is
  // awake, as long as it was meant to: no beep is lost.
  const VOLUME = 0.08;
  const FADE_S = 0.004;
  const SHORTEST_S = 0.01;  // the program's click, a tone of 1 ms, is still heard
  const SUSPEND_AFTER_MS = 1000;
  let audio = null;
  let wantedHz = 0;
  let appliedHz = 0;  // the tone applyTone() saw asked for last
  let toneAt = 0;  // when that tone was asked for (performance.now())
  let voice = null;  // { oscillator, gain, start } of the tone that sounds
  let asleep = false;  // suspended by this page, or on its way there
  let waking = false;  // resume() asked for, not yet done
  let missed = null;  // { hz, ms }: a tone that came and went while the context woke up
  let quietTimer = 0;

  function startAudio() {
    if (audio) {
      // A context the browser suspended (not this page) comes back on a key.
      if (audio.state === 'suspended' && !asleep && !waking) wakeAudio();
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;  // silence, never an error
    audio = new AudioContext();
    // A new context may take a moment to run: a tone waits for it.
    if (wantedHz === 0) quietLater();
    else if (audio.state === 'running') sound(wantedHz);
    else wakeAudio();
  }

  function applyTone() {
    const before = appliedHz;
    appliedHz = wantedHz;
    if (wantedHz > 0 && before === 0) toneAt = performance.now();
    if (!audio) return;
    if (wantedHz > 0) {
      clearTimeout(quietTimer);
      quietTimer = 0;
      if (audio.state === 'running' && !asleep && !waking) sound(wantedHz);
      else wakeAudio();
      return;
    }
    if (voice) hush((performance.now() - toneAt) / 1000);
    else if (waking && before > 0) missed = { hz: before, ms: performance.now() - toneAt };
    quietLater();
  }

  function sound(hz) {
    const now = audio.currentTime;
    // Above half the sample rate a tone cannot be played; it is inaudible anyway.
    const frequency = Math.min(hz, audio.sampleRate / 2);
    if (voice) {
      voice.oscillator.frequency.setValueAtTime(frequency, now);
      return;
    }
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(VOLUME, now + FADE_S);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.onended = () => gain.disconnect();
    oscillator.start(now);
    voice = { oscillator, gain, start: now };
  }

  // Silence once the tone has sounded as long as it was asked for (at
  // least SHORTEST_S): one that began late, the context waking up, ends as
  // late.
  function hush(seconds) {
    const { oscillator, gain, start } = voice;
    voice = null;
    const end = Math.max(audio.currentTime, start + Math.max(seconds, SHORTEST_S));
    gain.gain.setValueAtTime(VOLUME, end);
    gain.gain.linearRampToValueAtTime(0, end + FADE_S);
    oscillator.stop(end + FADE_S);
  }

  function wakeAudio() {
    if (waking) return;
    waking = true;
    const awake = () => {
      waking = false;
      if (audio.state !== 'running') {
        missed = null;
        return;  // the browser keeps it silent: never an error
      }
      asleep = false;
      if (wantedHz > 0) {
        sound(wantedHz);
      } else if (missed) {
        sound(missed.hz);
        hush(missed.ms / 1000);
        quietLater();
      }
      missed = null;
    };
    audio.resume().then(awake, awake);
  }

  function quietLater() {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(() => {
      quietTimer = 0;
      if (!voice && wantedHz === 0 && !waking && audio.state === 'running') {
        asleep = true;
        audio.suspend();
      }
    }, SUSPEND_AFTER_MS);
  }

  // ---- the program's clock and its waits; a hidden tab
  //
  // The program tells the time by now() and waits only through sleep()
  // (src/platform/backends/browser_backend.cpp). The clock stands still
  // while the tab is hidden and no wait's time runs out there, so a slide
  // pauses in a hidden tab and goes on at its pace once it is shown again,
  // with nothing to catch up. A wait for input also ends as soon as the
  // page has handed the program a key, a pointer event or a file (the
  // program's exports call wake()); one without a time sets no timer at
  // all, so a program waiting at a menu costs the tab nothing.
  let hiddenSince = document.hidden ? performance.now() : null;
  let hiddenFor = 0;  // milliseconds the tab was hidden before hiddenSince
  let sleeping = null;  // { due, forInput, wakeUp, timer } of the program's wait
  state.resumes = 0;  // how often the program has come back from a wait

  function programNow() {
    return (hiddenSince === null ? performance.now() : hiddenSince) - hiddenFor;
  }

  // ms < 0: until input. wakeUp goes on with the program.
  function programSleep(ms, forInput, wakeUp) {
    sleeping = { due: ms < 0 ? Infinity : programNow() + ms, forInput, wakeUp, timer: 0 };
    timeWait();
  }

  function timeWait() {
    const s = sleeping;
    if (!s) return;
    clearTimeout(s.timer);
    s.timer = 0;
    if (s.due === Infinity || hiddenSince !== null) return;
    s.timer = setTimeout(() => {
      if (sleeping === s) resume();
    }, Math.max(0, Math.ceil(s.due - programNow())));
  }

  // Called from inside the program's exports, which must return before it
  // goes on: it goes on in a microtask right after.
  function programWake() {
    const s = sleeping;
    if (s && s.forInput) {
      queueMicrotask(() => {
        if (sleeping === s) resume();
      });
    }
  }

  function resume() {
    const s = sleeping;
    sleeping = null;
    clearTimeout(s.timer);
    state.resumes++;
    s.wakeUp();
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden && hiddenSince === null) {
      hiddenSince = performance.now();
    } else if (!document.hidden && hiddenSince !== null) {
      hiddenFor += performance.now() - hiddenSince;
      hiddenSince = null;
    }
    timeWait();
  });

  // ---- the program's folder, kept in IndexedDB
  //
  // The folder itself is in memory. Every file the program writes there
  // (saved or uploaded) is also kept as one record of its own in the store
  // below, keyed by its name in the folder: { name, data, written } (written:
  // milliseconds since 1970). A page writes only the records of files it
  // wrote itself, so pages open side by side never undo each other's saves;
  // at the start and at each listing the folder is filled from the store,
  // and a BroadcastChannel tells open pages of a new file at once. For one
  // name the newest write wins; nothing else is ever taken away. The
  // examples come with the site and are not kept.
  const DB_NAME = 'faltwerk-files';
  const DB_STORE = 'files';
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('faltwerk-files') : null;
  // When the copy of each file in this page's folder was written (by this
  // page or another), or deleted here; a record no newer than that is not
  // copied again.
  const writtenAt = new Map();
  let lastSaved = null;  // the name this page last saved or took from another page
  let database = null;  // a promise of the open database, or of null when there is none
  let storageTrouble = '';

  // Storage full, blocked or missing: the page says so once, plainly, and
  // the program goes on with its files in memory.
  function storageFailed(error) {
    const name = error && error.name;
    const why = name === 'QuotaExceededError'
      ? 'the browser\'s storage for this page is full'
      : 'the browser does not let this page keep files (a private window, or storage is blocked)';
    const text = 'Files are not kept: ' + why + '. Saved files stay until this page is closed; ' +
      'download the ones you need.';
    if (text === storageTrouble) return;
    storageTrouble = text;
    $('storage').textContent = text;
    $('storage').hidden = false;
    say(text);
  }

  function openDatabase() {
    if (database) return database;
    database = new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        storageFailed(e);
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE, { keyPath: 'name' });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => {
        storageFailed(request.error);
        resolve(null);
      };
      request.onblocked = () => {
        storageFailed(null);
        resolve(null);
      };
    });
    return database;
  }

  // Runs fn(store) in one transaction; once it is complete, resolves to the
  // result of the request fn returned (true when it returned none), or to
  // null when storage failed (which the page has said).
  async function withStore(mode, fn) {
    const db = await openDatabase();
    if (!db) return null;
    return new Promise((resolve) => {
      let tx;
      let request;
      try {
        tx = db.transaction(DB_STORE, mode);
        request = fn(tx.objectStore(DB_STORE));
      } catch (e) {
        storageFailed(e);
        resolve(null);
        return;
      }
      tx.oncomplete = () => resolve(request ? request.result : true);
      tx.onerror = tx.onabort = () => {
        storageFailed(tx.error);
        resolve(null);
      };
    });
  }

  const isExample = (name) => name === 'examples' || name.startsWith('examples/');

  // The name in the folder of a path the program wrote, or null when it is
  // outside the folder or an example.
  function folderName(path) {
    let full;
    try {
      full = Module.FS.lookupPath(path).path;
    } catch (e) {
      return null;
    }
    if (!full.startsWith(FOLDER + '/')) return null;
    const name = full.slice(FOLDER.length + 1);
    return isExample(name) ? null : name;
  }

  function readFolderFile(name) {
    try {
      return Module.FS.readFile(FOLDER + '/' + name);
    } catch (e) {
      return null;
    }
  }

  // Puts a record into the folder unless the folder has that name's newer
  // copy already; makes folders on the way.
  function takeRecord(record) {
    if (!record || typeof record.name !== 'string' || !(record.data instanceof Uint8Array)) return false;
    if (isExample(record.name) || record.name.split('/').some((p) => p === '' || p === '.' || p === '..')) {
      return false;
    }
    const had = writtenAt.get(record.name);
    if (had !== undefined && had >= record.written) return false;
    const FS = Module.FS;
    try {
      const parts = record.name.split('/');
      let dir = FOLDER;
      for (const part of parts.slice(0, -1)) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(FOLDER + '/' + record.name, record.data);
    } catch (e) {
      return false;
    }
    writtenAt.set(record.name, record.written);
    return true;
  }

  // Earlier versions of this page kept the whole folder in one database
  // named after it (records keyed by path: { timestamp, mode, contents }).
  // Its files move into the store once (a name the store has already is
  // left as it is there); then the old database goes.
  const OLD_DB = FOLDER;

  async function moveOldFiles() {
    if (!('indexedDB' in window) || !window.indexedDB || !indexedDB.databases) return;
    let names;
    try {
      names = (await indexedDB.databases()).map((d) => d.name);
    } catch (e) {
      return;
    }
    if (!names.includes(OLD_DB)) return;
    const old = await new Promise((resolve) => {
      const request = indexedDB.open(OLD_DB);
      request.onsuccess = () => resolve(request.result);
      request.onerror = request.onblocked = () => resolve(null);
    });
    if (!old) return;
    const entries = await new Promise((resolve) => {
      try {
        const store = old.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
        const keys = store.getAllKeys();
        const values = store.getAll();
        values.onsuccess = () => resolve(keys.result.map((k, i) => [k, values.result[i]]));
        values.onerror = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    });
    old.close();
    if (!entries) return;
    const records = [];
    for (const [key, value] of entries) {
      if (typeof key !== 'string' || !key.startsWith(FOLDER + '/') || !value) continue;
      const name = key.slice(FOLDER.length + 1);
      if (isExample(name) || !(value.contents instanceof Uint8Array)) continue;
      const written = value.timestamp instanceof Date ? value.timestamp.getTime() : Date.now();
      records.push({ name, data: value.contents, written });
    }
    const moved = await withStore('readwrite', (store) => {
      for (const r of records) {
        // A name the store has already keeps its record.
        store.add(r).onerror = (event) => {
          event.preventDefault();
          event.stopPropagation();
        };
      }
      return null;
    });
    if (moved !== null) indexedDB.deleteDatabase(OLD_DB);
  }

  // Fills the folder from the store; resolves to the names it copied.
  async function fillFolder() {
    const records = await withStore('readonly', (store) => store.getAll());
    if (!records) return [];
    return records.filter(takeRecord).map((r) => r.name);
  }

  // Called by the program for every file it has written.
  function saved(path) {
    const name = folderName(path);
    if (name === null) return;
    const data = readFolderFile(name);
    if (!data) return;
    const written = Math.max(Date.now(), (writtenAt.get(name) || 0) + 1);
    writtenAt.set(name, written);
    lastSaved = name;
    const record = { name, data, written };
    withStore('readwrite', (store) => store.put(record)).then((done) => {
      if (done && channel) channel.postMessage(record);
    });
    listFiles();
  }

  if (channel) {
    channel.onmessage = (event) => {
      if (!Module.FS || !takeRecord(event.data)) return;
      lastSaved = event.data.name;
      listFiles();
    };
  }

  async function remove(name) {
    if (isExample(name)) return;
    // Emscripten's file system keeps the node of a file that a rename
    // replaced (the program saves by renaming over the old file) among its
    // names: after one unlink the older copy would show through. Each
    // unlink takes one away.
    const path = FOLDER + '/' + name;
    for (let i = 0; i < 1000 && Module.FS.analyzePath(path).exists; i++) {
      try {
        Module.FS.unlink(path);
      } catch (e) {
        break;
      }
    }
    // Copies written before now, still on their way from the store, stay out.
    writtenAt.set(name, Date.now());
    if (lastSaved === name) lastSaved = null;
    await withStore('readwrite', (store) => store.delete(name));
    say('Deleted ' + name + '.');
    listFiles();
  }

  function folderFiles(dir, prefix, out) {
    const FS = Module.FS;
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) folderFiles(path, prefix + name + '/', out);
      else if (FS.isFile(mode)) out.push(prefix + name);
    }
    return out;
  }

  // The Download list: the student's files (the one saved last chosen),
  // then the examples apart.
  function listFiles() {
    const select = $('saved');
    const chosen = select.value;
    let names = [];
    try {
      names = folderFiles(FOLDER, '', []).sort();
    } catch (e) {
      names = [];
    }
    const own = names.filter((n) => !isExample(n));
    const examples = names.filter(isExample);
    const group = (label, list) => {
      const g = document.createElement('optgroup');
      g.label = label;
      g.append(...list.map((n) => new Option(n, n)));
      return g;
    };
    const groups = [];
    if (own.length) groups.push(group('Your files', own));
    if (examples.length) groups.push(group('Examples', examples));
    select.replaceChildren(...groups);
    if (lastSaved && own.includes(lastSaved)) select.value = lastSaved;
    else if (names.includes(chosen)) select.value = chosen;
    else if (names.length) {
      // The file written last, whichever page wrote it.
      const newest = own.reduce((a, b) => ((writtenAt.get(b) || 0) > (writtenAt.get(a) || 0) ? b : a), own[0]);
      select.value = newest || names[0];
    }
    lastSaved = null;
    select.disabled = $('download').disabled = names.length === 0;
    $('delete').disabled = !select.value || isExample(select.value);
  }

  // A listing also takes what other pages have saved meanwhile.
  function refreshFiles() {
    if (!Module.FS) return;
    fillFolder().then((copied) => {
      if (copied.length) listFiles();
    });
  }

  // A small question in the page: resolves to the value of the button
  // chosen, or to 'cancel' when the dialog is closed by Escape.
  function ask(id, setup) {
    const dialog = $(id);
    if (setup) setup(dialog);
    return new Promise((resolve) => {
      dialog.returnValue = '';
      dialog.addEventListener('close', () => {
        resolve(dialog.returnValue || 'cancel');
        canvas.focus();
      }, { once: true });
      dialog.showModal();
    });
  }

  async function deleteChosen() {
    const name = $('saved').value;
    if (!name || isExample(name)) return;
    const answer = await ask('delete-dialog', (d) => {
      d.querySelector('.file-name').textContent = name;
    });
    if (answer === 'delete') await remove(name);
  }

  function download() {
    const name = $('saved').value;
    if (!name) return;
    const data = Module.FS.readFile(FOLDER + '/' + name);
    const url = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name.split('/').pop();
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // The name the program stores an upload under (n = 0), or its n-th other
  // name (n >= 2).
  function uploadName(given, n) {
    const length = Module.lengthBytesUTF8(given) + 1;
    const ptr = Module._malloc(length);
    if (!ptr) return null;
    Module.stringToUTF8(given, ptr, length);
    const name = Module.UTF8ToString(Module._fwk_web_upload_name(ptr, n));
    Module._free(ptr);
    return name;
  }

  const taken = (name) => Module.FS.analyzePath(FOLDER + '/' + name).exists;

  // Where an upload goes: its own name, the same name over the file there,
  // a free numbered name, or nowhere (null) as the student answers.
  async function uploadTarget(given) {
    await fillFolder();
    const name = uploadName(given, 0);
    if (!name || !taken(name)) return name;
    let other = null;
    for (let n = 2; n < 1000 && !other; n++) {
      const candidate = uploadName(given, n);
      if (!taken(candidate)) other = candidate;
    }
    const answer = await ask('upload-dialog', (d) => {
      for (const e of d.querySelectorAll('.file-name')) e.textContent = name;
      d.querySelector('.other-name').textContent = other || '';
      d.querySelector('[value="both"]').disabled = !other;
    });
    if (answer === 'replace') return name;
    if (answer === 'both' && other) return other;
    say('Not uploaded: ' + given + '.');
    return null;
  }

  // Files go to the program, which stores them at its next wait and says
  // what became of them (Module.page.uploaded).
  async function upload(files) {
    for (const file of files) {
      if (!running) {
        say('Faltwerk is not running: start it again to upload ' + file.name + '.');
        return;
      }
      const name = await uploadTarget(file.name);
      if (name === null) continue;
      if (!running) {
        say('Faltwerk is not running: start it again to upload ' + file.name + '.');
        return;
      }
      const size = file.size;
      const bytes = size > UPLOAD_LIMIT ? new Uint8Array(0) : new Uint8Array(await file.arrayBuffer());
      const nameLength = Module.lengthBytesUTF8(name) + 1;
      const namePtr = Module._malloc(nameLength);
      const dataPtr = Module._malloc(Math.max(bytes.length, 1));
      if (!namePtr || !dataPtr) {
        say('Not stored: no memory for ' + file.name + '.');
      } else {
        Module.stringToUTF8(name, namePtr, nameLength);
        Module.HEAPU8.set(bytes, dataPtr);
        Module._fwk_web_upload(namePtr, dataPtr, Math.min(size, 0x7fffffff));
      }
      Module._free(namePtr);
      Module._free(dataPtr);
    }
  }

  // ---- the keyboard: every key goes to the program while the screen has
  // the focus (or nothing on the page has it); a button or a list that has
  // it keeps its keys, so the page works by the keyboard alone.
  function keysForProgram(target) {
    return !target || target === canvas || target === document.body || target === document.documentElement;
  }

  function onKeyDown(event) {
    if (!running || event.isComposing || !keysForProgram(event.target)) return;
    // A question of the page's own has the keyboard while it is open.
    if (document.querySelector('dialog[open]')) return;
    // Shift+Tab leaves the screen for the page's controls; Tab alone is
    // the program's.
    if (event.key === 'Tab' && event.shiftKey) return;
    startAudio();
    let key = event.key;
    let ctrl = event.ctrlKey;
    // Ctrl+[ is Escape, as in a terminal: the way back where a browser
    // keeps Escape for leaving full screen.
    if (ctrl && !event.altKey && !event.metaKey && (key === '[' || event.code === 'BracketLeft')) {
      key = 'Escape';
      ctrl = false;
    }
    const mods = (ctrl ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    // The examples are not all in yet: the key waits for them.
    const later = () => {
      if (!running) return;
      Module.stringToUTF8(key, keyBuffer, 64);
      if (Module._fwk_web_key(keyBuffer, mods) === 2) toggleFullScreen();
    };
    if (holdInput(later)) {
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    Module.stringToUTF8(key, keyBuffer, 64);
    const taken = Module._fwk_web_key(keyBuffer, mods);
    if (taken) {
      event.preventDefault();
      event.stopPropagation();
    }
    if (taken === 2) toggleFullScreen();
  }

  // ---- the mouse, fingers and pens on the canvas
  //
  // The program takes pointer events in screen pixels (0-639, 0-349), so the
  // page undoes the canvas's scaling; a point off the picture stays off it.
  // Buttons: 1 the primary one (a left click, a finger, a pen's tip), 2 the
  // middle one, 3 the secondary one (a right click, a pen's barrel button,
  // two fingers tapping together). A mouse or pen that leaves the canvas and
  // a finger that lifts are a Leave, after the Up. The wheel turns in steps,
  // positive away from the user.
  const POINTER = { move: 0, down: 1, up: 2, wheel: 3, leave: 4 };  // the program's numbering
  const POINTER_NAMES = Object.keys(POINTER);
  // The DOM's button numbers (0 primary, 1 middle, 2 secondary) as the
  // program's, and each one's bit in PointerEvent.buttons.
  const BUTTONS = [{ button: 1, bit: 1 }, { button: 2, bit: 4 }, { button: 3, bit: 2 }];
  // A second finger this soon after the first makes a two-finger tap, so a
  // finger's press is held back that long (unless it moves or lifts first).
  const TWO_FINGER_MS = 100;
  const TOUCH_SLOP = 3;  // screen pixels a held-back finger may stray
  // One step of the wheel: 100 pixels, 3 lines or a page.
  const WHEEL_PIXELS = 100;
  const WHEEL_LINES = 3;

  // The screen pixel under a point given in client coordinates (CSS pixels,
  // whatever the device's pixel ratio). The picture fills the canvas's
  // content box unless object-fit letterboxes it there; transforms scale it.
  function screenPoint(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    const length = (name) => parseFloat(style[name]) || 0;
    const scaleX = canvas.offsetWidth ? rect.width / canvas.offsetWidth : 1;
    const scaleY = canvas.offsetHeight ? rect.height / canvas.offsetHeight : 1;
    const left = (length('borderLeftWidth') + length('paddingLeft')) * scaleX;
    const top = (length('borderTopWidth') + length('paddingTop')) * scaleY;
    const boxWidth = rect.width - left - (length('borderRightWidth') + length('paddingRight')) * scaleX;
    const boxHeight = rect.height - top - (length('borderBottomWidth') + length('paddingBottom')) * scaleY;
    // The picture's size in client pixels.
    let width = boxWidth;
    let height = boxHeight;
    const fit = style.objectFit;
    if (fit && fit !== 'fill') {
      const contain = Math.min(boxWidth / WIDTH, boxHeight / HEIGHT);
      const cover = Math.max(boxWidth / WIDTH, boxHeight / HEIGHT);
      const natural = scaleX;  // "none": a canvas pixel is a CSS pixel, then transformed
      const scale = fit === 'contain' ? contain : fit === 'cover' ? cover
        : fit === 'scale-down' ? Math.min(natural, contain) : natural;
      width = WIDTH * scale;
      height = HEIGHT * scale;
    }
    if (!(width > 0 && height > 0)) return null;
    // object-position: where the picture sits in the room it leaves.
    const position = (style.objectPosition || '').split(/\s+/);
    const offset = (token, room, scale) => {
      if (token && token.endsWith('%')) return (room * parseFloat(token)) / 100;
      if (token && token.endsWith('px')) return parseFloat(token) * scale;
      return room / 2;
    };
    const x0 = rect.left + left + offset(position[0], boxWidth - width, scaleX);
    const y0 = rect.top + top + offset(position[1], boxHeight - height, scaleY);
    return {
      x: Math.floor(((clientX - x0) * WIDTH) / width),
      y: Math.floor(((clientY - y0) * HEIGHT) / height),
    };
  }

  let pointerAt = null;  // where the program was last told the pointer is; null: gone

  function sendPointer(kind, point, button = 0, steps = 0) {
    if (!running || !point) return;
    if (holdInput(() => sendPointer(kind, point, button, steps))) return;
    if (!Module._fwk_web_pointer(kind, point.x, point.y, button, steps)) return;
    state.pointer.push({ kind: POINTER_NAMES[kind], x: point.x, y: point.y, button, steps });
    if (state.pointer.length > 64) state.pointer.shift();
    if (kind === POINTER.leave) pointerAt = null;
    else if (kind !== POINTER.wheel) pointerAt = point;
  }

  function moveTo(point) {
    if (point && !(pointerAt && pointerAt.x === point.x && pointerAt.y === point.y)) {
      sendPointer(POINTER.move, point);
    }
  }

  function pointerLeft() {
    if (pointerAt) sendPointer(POINTER.leave, pointerAt);
  }

  function eventPoint(event) {
    return screenPoint(event.clientX, event.clientY);
  }

  // A mouse or a pen: the one whose buttons are down, and which of ours.
  let held = null;  // { id, buttons: Set }

  function onPointerDown(event) {
    if (!running) return;
    event.preventDefault();  // no text selection, no scrolling by the middle button
    canvas.focus({ preventScroll: true });
    startAudio();
    if (event.pointerType === 'touch') {
      touchDown(event);
      return;
    }
    const b = BUTTONS[event.button];
    if (!b || (held && held.id !== event.pointerId)) return;
    try {
      // A drag that leaves the canvas keeps coming here.
      canvas.setPointerCapture(event.pointerId);
    } catch (e) {
      // the pointer is gone already
    }
    held = held || { id: event.pointerId, buttons: new Set() };
    const point = eventPoint(event);
    moveTo(point);
    held.buttons.add(b.button);
    sendPointer(POINTER.down, point, b.button);
  }

  function onPointerMove(event) {
    if (!running) return;
    if (event.pointerType === 'touch') {
      touchMove(event);
      return;
    }
    if (held && held.id !== event.pointerId) return;
    const point = eventPoint(event);
    moveTo(point);
    // Another button pressed or let go while one is down comes as a move.
    const b = BUTTONS[event.button];
    if (!held || !b) return;
    const down = (event.buttons & b.bit) !== 0;
    if (down === held.buttons.has(b.button)) return;
    if (down) held.buttons.add(b.button);
    else held.buttons.delete(b.button);
    sendPointer(down ? POINTER.down : POINTER.up, point, b.button);
  }

  // pointerup, and pointercancel (the browser took the pointer over: every
  // button counts as let go where it was).
  function onPointerUp(event) {
    if (!running) return;
    startAudio();
    if (event.pointerType === 'touch') {
      touchUp(event);
      return;
    }
    if (!held || held.id !== event.pointerId) return;
    const point = event.type === 'pointercancel' ? pointerAt : eventPoint(event);
    moveTo(point);
    for (const button of held.buttons) sendPointer(POINTER.up, point, button);
    held = null;
    // Let go off the canvas: no pointerleave came while it was captured.
    const rect = canvas.getBoundingClientRect();
    const inside = event.clientX >= rect.left && event.clientX < rect.right &&
      event.clientY >= rect.top && event.clientY < rect.bottom;
    if (event.type === 'pointercancel' || !inside) pointerLeft();
  }

  function onPointerLeave(event) {
    if (!running || event.pointerType === 'touch' || held) return;
    pointerLeft();
  }

  // Fingers: one finger is the primary button, sent once it moves, lifts or
  // has been down for TWO_FINGER_MS; a second finger within that time (or
  // any time while the first is down) makes the whole touch one press of
  // the secondary button, Escape, and nothing else.
  let touch = null;  // { id, start, point, pressed, twoFinger, fingers: Set, timer }

  function touchDown(event) {
    const point = eventPoint(event);
    if (!touch) {
      touch = {
        id: event.pointerId, start: point, point, pressed: false, twoFinger: false,
        fingers: new Set([event.pointerId]), timer: setTimeout(pressFinger, TWO_FINGER_MS),
      };
      return;
    }
    touch.fingers.add(event.pointerId);
    if (touch.twoFinger) return;
    touch.twoFinger = true;
    clearTimeout(touch.timer);
    if (touch.pressed) sendPointer(POINTER.up, touch.point, 1);
    moveTo(touch.point);
    sendPointer(POINTER.down, touch.point, 3);
    sendPointer(POINTER.up, touch.point, 3);
  }

  function pressFinger() {
    if (!touch || touch.pressed || touch.twoFinger) return;
    clearTimeout(touch.timer);
    touch.pressed = true;
    moveTo(touch.start);
    sendPointer(POINTER.down, touch.start, 1);
    moveTo(touch.point);
  }

  function touchMove(event) {
    if (!touch || touch.twoFinger || event.pointerId !== touch.id) return;
    const point = eventPoint(event);
    if (!point) return;
    touch.point = point;
    if (touch.pressed) {
      moveTo(point);
    } else if (Math.abs(point.x - touch.start.x) > TOUCH_SLOP ||
               Math.abs(point.y - touch.start.y) > TOUCH_SLOP) {
      pressFinger();
    }
  }

  function touchUp(event) {
    if (!touch || !touch.fingers.delete(event.pointerId)) return;
    if (!touch.twoFinger) {
      if (event.type === 'pointerup') touch.point = eventPoint(event) || touch.point;
      pressFinger();
      moveTo(touch.point);
      sendPointer(POINTER.up, touch.point, 1);
    }
    if (touch.fingers.size === 0) {
      clearTimeout(touch.timer);
      touch = null;
      pointerLeft();
    }
  }

  let wheelRest = 0;  // a part of a step, kept for the next turn the same way

  function onWheel(event) {
    if (!running || event.ctrlKey) return;  // Ctrl and the wheel (or a pinch) zoom the page
    event.preventDefault();
    const unit = event.deltaMode === 0 ? WHEEL_PIXELS : event.deltaMode === 1 ? WHEEL_LINES : 1;
    const amount = -event.deltaY / unit;
    if (!amount) return;
    if (Math.sign(amount) !== Math.sign(wheelRest)) wheelRest = 0;
    wheelRest += amount;
    const steps = Math.trunc(wheelRest + Math.sign(wheelRest) * 1e-9);
    if (!steps) return;
    wheelRest -= steps;
    sendPointer(POINTER.wheel, eventPoint(event), 0, steps);
  }

  // What the program waits for, as the top of this file describes it.
  function setWait(wait) {
    state.wait = wait;
    if (wait) canvas.dataset.wait = wait.kind;
    else delete canvas.dataset.wait;
    canvas.dispatchEvent(new CustomEvent('faltwerk-wait', { detail: wait, bubbles: true }));
    speakWait(wait);
  }

  // ---- what a screen reader hears
  //
  // To a screen reader the canvas is one picture. A live region (#spoken,
  // out of sight) says in words which keys the program waits for, from the
  // labels of its wait; the hint line under the canvas is a live region of
  // its own. Said again only when the words change.
  const WAIT_WORDS = {
    'any-key': 'Press any key.',
    menu: 'Menu:',
    number: 'Type a number.',
    text: 'Type a name.',
    run: 'The run takes:',
    editor: 'The editor takes:',
  };

  function speakWait(wait) {
    let words = '';
    if (wait && wait.kind === 'any-key') words = WAIT_WORDS[wait.kind];
    else if (wait) words = [WAIT_WORDS[wait.kind] || '', wait.keys.map((k) => k.label).join('; ')].join(' ').trim();
    const spoken = $('spoken');
    if (spoken.textContent !== words) spoken.textContent = words;
  }

  // ---- the key bar and the keypad, for fingers
  //
  // A tablet or a phone has no keyboard: under the screen the page offers
  // a button for each key the program waits for (from its wait, see the
  // top of this file), and, while a number or a name is typed, a keypad.
  // A button gives the program the key's code, exactly as the key typed
  // would (_fwk_web_press). The bar shows where a finger is the pointer
  // ((any-pointer: coarse), or once a finger has touched the page) and
  // where the address asks for it (?keys=1); the body then has the class
  // "fwk-keys", and window.faltwerk.showKeys(true or false) turns it on or
  // off from outside. Its buttons never take the keyboard's focus, so a
  // keyboard goes on typing into the screen.
  const keyBar = $('keybar');
  const KEY_NAMES = {
    8: 'Backspace', 13: 'Enter', 27: 'Esc', 32: 'Space',
    0x147: 'Home', 0x148: '\u2191', 0x149: 'PgUp', 0x14b: '\u2190', 0x14d: '\u2192', 0x14f: 'End',
    0x150: '\u2193', 0x151: 'PgDn',
  };
  // Where the keys of a number go on its keypad (in rows of four); keys the
  // wait names besides these come after them.
  const NUMBER_PAD = ['7', '8', '9', 8, '4', '5', '6', 27, '1', '2', '3', 13, '0', '.', '-', 'e'];
  // A name (a file's): letters (Shift for capitals), digits and the
  // characters a name in the program's folder may have.
  const TEXT_PAD = [
    '1234567890'.split(''), 'qwertyuiop'.split(''), 'asdfghjkl'.split(''),
    ['shift', ...'zxcvbnm'.split(''), '.', '_', '-', '+', '/'], [27, ' ', 8, 13],
  ];
  let keysWanted = new URLSearchParams(location.search).get('keys') === '1' ||
    (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
  let capitals = false;

  const codeOf = (k) => (typeof k === 'number' ? k : k.charCodeAt(0));

  function press(code) {
    if (!running) return;
    startAudio();
    // As a typed key, it waits for the examples that are still coming.
    if (holdInput(() => running && Module._fwk_web_press(code))) return;
    Module._fwk_web_press(code);
  }

  function keyButton(code, label, extra) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.textContent = label;
    button.dataset.code = code;
    if (extra) button.classList.add(extra);
    return button;
  }

  // The label of a wait's key for a button: the menu's words, with runs of
  // spaces made one.
  const buttonLabel = (key) => KEY_NAMES[key.code] && key.label.length <= 1
    ? KEY_NAMES[key.code] : key.label.replace(/\s+/g, ' ').trim();

  function showKeyBar() {
    const wait = state.wait;
    keyBar.replaceChildren();
    keyBar.className = '';
    document.body.classList.toggle('fwk-keys', Boolean(keysWanted));
    keyBar.hidden = !keysWanted || !wait;
    if (keyBar.hidden) return;
    if (wait.kind === 'number') {
      keyBar.className = 'pad number-pad';
      const named = new Map(wait.keys.map((k) => [k.code, k]));
      const order = NUMBER_PAD.map(codeOf).filter((c) => named.has(c));
      for (const k of wait.keys) if (!order.includes(k.code)) order.push(k.code);
      for (const code of order) {
        keyBar.append(keyButton(code, KEY_NAMES[code] || named.get(code).label, code < 32 ? 'wide' : ''));
      }
    } else if (wait.kind === 'text') {
      keyBar.className = 'pad text-pad';
      for (const row of TEXT_PAD) {
        const line = document.createElement('div');
        for (const k of row) {
          if (k === 'shift') {
            const shift = keyButton('', 'Shift', 'wide');
            shift.dataset.shift = '';
            shift.setAttribute('aria-pressed', String(capitals));
            line.append(shift);
            continue;
          }
          let code = codeOf(k);
          if (capitals && /[a-z]/.test(k)) code = k.toUpperCase().charCodeAt(0);
          line.append(keyButton(code, KEY_NAMES[code] || String.fromCharCode(code), code <= 32 ? 'wide' : ''));
        }
        keyBar.append(line);
      }
    } else if (wait.kind === 'any-key') {
      keyBar.append(keyButton(32, 'Go on'));
    } else {
      for (const k of wait.keys) keyBar.append(keyButton(k.code, buttonLabel(k)));
    }
  }

  function showKeys(on) {
    keysWanted = Boolean(on);
    showKeyBar();
  }
  state.showKeys = showKeys;

  // A button pressed: its key goes to the program; Shift changes the
  // letters. Pressing never moves the focus (mousedown is where browsers
  // move it, also after a tap).
  keyBar.addEventListener('mousedown', (event) => event.preventDefault());
  keyBar.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || !keyBar.contains(button)) return;
    if ('shift' in button.dataset) {
      capitals = !capitals;
      showKeyBar();
      return;
    }
    press(Number(button.dataset.code));
  });
  canvas.addEventListener('faltwerk-wait', showKeyBar);
  // A finger on the page: this is a touch screen, whatever the media query said.
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' && !keysWanted) showKeys(true);
  }, true);
  // The bar's height comes off the room for the screen.
  if (window.ResizeObserver) new ResizeObserver(() => fitScreen()).observe(keyBar);

  // ---- what the screen says, for screen readers
  //
  // The program hands over the texts on its screen at each key read, in
  // reading order (the menu's lines, the panels' lines, the windows'
  // names). #screen-text, a log out of sight, holds one paragraph per
  // line: lines that stay keep their paragraph, so a screen reader says
  // only the lines that are new.
  function showScreenText(lines) {
    state.screenText = lines;
    const region = $('screen-text');
    const old = [...region.children];
    // The longest run of old lines kept in order (a common subsequence).
    const n = old.length;
    const m = lines.length;
    const table = Array.from({ length: n + 1 }, () => new Uint16Array(m + 1));
    for (let i = n - 1; i >= 0; i--) {
      for (let j = m - 1; j >= 0; j--) {
        table[i][j] = old[i].textContent === lines[j] ? table[i + 1][j + 1] + 1
          : Math.max(table[i + 1][j], table[i][j + 1]);
      }
    }
    let i = 0;
    let j = 0;
    let at = null;  // the paragraph the next new one goes after
    while (j < m) {
      if (i < n && old[i].textContent === lines[j]) {
        at = old[i++];
        j++;
      } else if (i < n && table[i + 1][j] >= table[i][j + 1]) {
        old[i++].remove();
      } else {
        const p = document.createElement('p');
        p.textContent = lines[j++];
        if (at) at.after(p);
        else region.prepend(p);
        at = p;
      }
    }
    while (i < n) old[i++].remove();
  }

  // ---- full screen, keeping Escape for the program
  //
  // Browsers leave full screen on Escape. Where the Keyboard Lock API is
  // there (Chromium's browsers), the page asks for Escape and the program
  // gets it (holding Escape down still leaves full screen); elsewhere a note
  // in full screen says how to leave and that Ctrl+[ is the program's Esc.
  let escapeLocked = false;  // the browser gives Escape to the page in full screen

  function toggleFullScreen() {
    const stage = $('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      const keyboard = navigator.keyboard;
      if (keyboard && keyboard.lock) {
        keyboard.lock(['Escape']).then(() => {
          escapeLocked = true;
          showFullScreen();
        }, () => {
          escapeLocked = false;
          showFullScreen();
        });
      }
      stage.requestFullscreen().catch(() => {
        // A lecture page that shows Faltwerk in a frame must allow it.
        notice(window.self !== window.top
          ? 'Full screen is not allowed in this frame: the page around it must give the frame allow="fullscreen".'
          : 'The browser refused full screen.');
      });
    }
    canvas.focus();
  }

  // A short message over the screen, gone after a few seconds.
  let noticeTimer = 0;
  function notice(text) {
    const box = $('notice');
    box.textContent = text;
    box.hidden = false;
    say(text);
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      box.hidden = true;
    }, 6000);
  }

  function fullScreenChanged() {
    if (!document.fullscreenElement && escapeLocked) {
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      escapeLocked = false;
    }
    showFullScreen();
  }

  // The lock may come before or after full screen does.
  function showFullScreen() {
    const full = document.fullscreenElement === $('stage');
    state.fullScreen = full;
    state.escapeLocked = escapeLocked;
    $('fullscreen').textContent = full ? 'Exit full screen' : 'Full screen';
    $('fullscreen-note').hidden = !full || escapeLocked;
    fitScreen();
    if (running) canvas.focus({ preventScroll: true });
  }

  // ---- the screen's size
  //
  // Letters a few pixels wide lose columns when the picture is scaled by a
  // fraction, so the screen is shown at a whole number of device pixels per
  // screen pixel (1, 2, 3 ... times 640 x 350), the largest that fits: on
  // the page, the viewport's width and its height under the header, keeping
  // the hint line in view (the help text scrolls); in full screen, the
  // screen. Browser zoom raises devicePixelRatio, so zooming in can only
  // make the picture larger. Only a viewport narrower than 640 device pixels
  // gets a fraction, as wide as it is, scaled nearest-neighbour.
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const stage = $('stage');
    const full = document.fullscreenElement === stage;
    const roomWidth = full ? stage.clientWidth : document.documentElement.clientWidth;
    // The key bar, when it is shown, is under the screen in both.
    const bar = $('keybar').offsetHeight;
    const roomHeight = (full ? stage.clientHeight
      : window.innerHeight - document.querySelector('header').offsetHeight - $('hint').offsetHeight) - bar;
    let scale = Math.floor(Math.min((roomWidth * ratio) / WIDTH, (roomHeight * ratio) / HEIGHT));
    // Too low but wide enough: the page scrolls rather than losing columns.
    if (scale < 1 && !full && roomWidth * ratio >= WIDTH) scale = 1;
    let width = (scale * WIDTH) / ratio;
    if (scale < 1) width = Math.max(1, full ? Math.min(roomWidth, (roomHeight * WIDTH) / HEIGHT) : roomWidth);
    canvas.style.width = width + 'px';
    canvas.style.height = (width * HEIGHT) / WIDTH + 'px';
    // Centred, the picture may start between two device pixels: it is
    // moved a little, to the nearest whole CSS pixel of the page that is
    // also a whole device pixel (some browsers place it at whole CSS
    // pixels, then scale).
    canvas.style.left = canvas.style.top = '0';
    const box = canvas.getBoundingClientRect();
    const nudge = (at) => {
      for (let d = 0; d < 32; d++) {
        for (const p of [Math.round(at) + d, Math.round(at) - d]) {
          if (Math.abs(p * ratio - Math.round(p * ratio)) < 0.01) return p - at;
        }
      }
      return (Math.round(at * ratio) - at * ratio) / ratio;
    };
    canvas.style.left = nudge(box.left + window.scrollX) + 'px';
    const lift = full ? noteLift(stage, box.height) : 0;
    canvas.style.top = nudge(box.top + window.scrollY - lift) - lift + 'px';
  }

  // ---- full screen's note keeps clear of the screen
  //
  // The note lies over the bottom of the stage. The picture, centred, would
  // lose its last rows under it (at 1366 x 768, twice its size, it would):
  // it moves up out of the note's way, as far as the room above it allows.
  // Returns how far, in CSS pixels.
  function noteLift(stage, height) {
    const note = $('fullscreen-note');
    if (note.hidden) return 0;
    const top = (stage.clientHeight - height) / 2;
    const covered = top + height - (stage.clientHeight - note.offsetHeight);
    return Math.max(0, Math.min(top, covered));
  }

  // devicePixelRatio changes with zoom and when the window moves to another
  // monitor; a media query on the present ratio says when it does.
  function watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fitScreen();
      watchPixelRatio();
    }, { once: true });
  }

  // ---- the student's work: kept across a reload, carried by links
  //
  // At every key wait the page asks the program for its session when it has
  // changed (fwk_web_session: the options for the level and the axis, which
  // functions are defined, those as a function file) and keeps it in this
  // tab's sessionStorage, with the address it belongs to. A start of the
  // same address in this tab (a reload, Start again) gives it back: the
  // file goes outside the program's folder, so it is never listed, saved
  // over or kept, and start-up reads it exactly (--exact; with --x or --h
  // when only one function was defined). A link made by "Copy link" carries a session in
  // its fragment, #d=xh&o=-dn.-ht&z=... (z: the file, deflated and in
  // base64url; t: the same not deflated, from browsers that cannot
  // compress); opening one starts with those functions, and the fragment is
  // then taken off the address so that a reload keeps what the student does
  // next.
  const SESSION_KEY = 'faltwerk-session';
  const KEPT_FILE = '/kept/functions.fwk';
  const LINK_FILE = '/link/functions.fwk';
  // What a session or a link may set: the level and the axis, nothing else.
  const LEVEL_OR_AXIS = /^-(d[knia]|h[tf])$/;
  const here = location.pathname + location.search;
  let session = null;  // { options: [], defined: 'xh' | 'x' | 'h' | '', functions }
  let startFunctions = null;  // the functions as the program started with them

  function parseSession(text) {
    const first = text.indexOf('\n');
    const second = text.indexOf('\n', first + 1);
    if (first < 0 || second < 0) return null;
    return {
      options: text.slice(0, first).split(' ').filter((o) => LEVEL_OR_AXIS.test(o)),
      defined: text.slice(first + 1, second),
      functions: text.slice(second + 1),
    };
  }

  // The program's session now (null when it is not running); always: even
  // when nothing changed since the last question.
  function readSession(always) {
    if (!running || !Module._fwk_web_session) return session;
    const pointer = Module._fwk_web_session(always ? 1 : 0);
    if (!pointer) return session;
    session = parseSession(Module.UTF8ToString(pointer));
    if (session && startFunctions === null) startFunctions = session.functions;
    keepSession();
    return session;
  }

  function keepSession() {
    if (!session) return;
    try {
      sessionStorage.setItem(SESSION_KEY, JSON.stringify({ here, ...session }));
    } catch (e) {
      // No room or no storage: a reload starts afresh, nothing else is lost.
    }
  }

  function keptSession() {
    try {
      const kept = JSON.parse(sessionStorage.getItem(SESSION_KEY) || 'null');
      if (kept && kept.here === here && typeof kept.functions === 'string' &&
          typeof kept.defined === 'string' && Array.isArray(kept.options)) {
        kept.options = kept.options.filter((o) => LEVEL_OR_AXIS.test(o));
        return kept;
      }
    } catch (e) {
      // nothing kept, or not readable: the address's own start
    }
    return null;
  }

  // The link in the address, if there is one: { defined, options, z or t }.
  function linkInAddress() {
    const fragment = new URLSearchParams(location.hash.slice(1));
    if (!fragment.has('z') && !fragment.has('t')) return null;
    return {
      defined: fragment.get('d') || 'xh',
      options: (fragment.get('o') || '').split('.').filter((o) => LEVEL_OR_AXIS.test(o)),
      z: fragment.get('z'),
      t: fragment.get('t'),
    };
  }

  const base64url = {
    encode(bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    },
    // null when the text is not base64url.
    decode(text) {
      try {
        const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
        return Uint8Array.from(binary, (c) => c.charCodeAt(0));
      } catch (e) {
        return null;
      }
    },
  };

  async function throughStream(bytes, stream, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        break;
      }
    }
    const out = new Uint8Array(Math.min(size, limit));
    let at = 0;
    for (const part of parts) {
      const room = out.length - at;
      if (room <= 0) break;
      out.set(part.subarray(0, room), at);
      at += Math.min(room, part.length);
    }
    return out;
  }

  // The bytes of the function file a link carries. Whatever the fragment
  // holds goes to the program, which reads it as any file and says what is
  // wrong with it: text that is not base64url as it stands, data that does
  // not inflate as it is, and no more than an upload may hold.
  async function linkFile(link) {
    const text = link.z !== null ? link.z : link.t;
    const bytes = base64url.decode(text) || new TextEncoder().encode(text);
    if (link.z === null || !('DecompressionStream' in window)) return bytes.subarray(0, UPLOAD_LIMIT);
    try {
      return await throughStream(bytes, new DecompressionStream('deflate-raw'), UPLOAD_LIMIT);
    } catch (e) {
      return bytes.subarray(0, UPLOAD_LIMIT);
    }
  }

  async function makeLink(s) {
    const params = new URLSearchParams({ d: s.defined, o: s.options.join('.') });
    const text = new TextEncoder().encode(s.functions);
    if ('CompressionStream' in window) {
      params.set('z', base64url.encode(await throughStream(text, new CompressionStream('deflate-raw'), Infinity)));
    } else {
      params.set('t', base64url.encode(text));
    }
    const address = new URL(location.pathname, location.href);
    if (embedded) address.searchParams.set('embed', '1');
    return address.href + '#' + params.toString();
  }

  async function copyLink() {
    const s = readSession(true);
    if (!s || !s.defined) {
      say('Define x or h first: a link carries the functions you have defined.');
      return;
    }
    const link = await makeLink(s);
    state.link = link;
    try {
      await navigator.clipboard.writeText(link);
      say('Link copied: it starts Faltwerk with these functions, level and axis.');
    } catch (e) {
      // No clipboard here (an address that is not https, or no permission):
      // the link is shown to be copied by hand.
      await ask('link-dialog', (d) => {
        const field = d.querySelector('input');
        field.value = link;
        setTimeout(() => field.select(), 0);
      });
    }
  }

  // Where a start's functions come from: a link in the address (at the
  // page's first start only), what this tab kept, or (null) the address's
  // own command line. Chosen by startArguments at each start.
  const link = linkInAddress();
  let startFrom = null;

  function chooseStart(first) {
    session = null;
    startFunctions = null;
    if (first && link) return { ...link, file: LINK_FILE };
    const kept = keptSession();
    return kept && { ...kept, file: KEPT_FILE };
  }

  // Read exactly as kept: a read's tidying pass would drop vertices of
  // the functions the student has (ones within 0.001 of the line through
  // their neighbours), a few more at every reload.
  function functionArguments(defined, file) {
    if (defined === 'x') return ['--exact', '--x', file];
    if (defined === 'h') return ['--exact', '--h', file];
    return defined === '' ? [] : ['--exact', file];
  }

  // Writes the start's function file (preRun).
  function prepareStartFile() {
    if (!startFrom) return;
    const FS = Module.FS;
    const folder = startFrom.file.slice(0, startFrom.file.lastIndexOf('/'));
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    if (startFrom.file !== LINK_FILE) {
      FS.writeFile(startFrom.file, startFrom.functions);
      return;
    }
    Module.addRunDependency('faltwerk-link');
    linkFile(startFrom).then((bytes) => {
      FS.writeFile(startFrom.file, bytes);
      Module.removeRunDependency('faltwerk-link');
    });
  }

  // Leaving the page, or reloading it, asks first while the student has
  // functions the page would not bring back by itself: ones that differ
  // from those it started with.
  function onBeforeUnload(event) {
    const s = readSession(false);
    if (!running || !s || !s.defined || s.functions === startFunctions) return;
    event.preventDefault();
    event.returnValue = '';
  }

  // ---- the start, the end
  function prepareFolder() {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.chdir(FOLDER);
    Module.addRunDependency('faltwerk-folder');
    // Whatever becomes of the storage, the program starts.
    const filled = moveOldFiles().catch(() => {}).then(fillFolder).catch(() => []);
    // The examples the command line needs come before the start, the
    // others after the first frame (see the examples below). The student's
    // files come before the start when the command line may read one of
    // them; otherwise the program starts at once, and the student's input
    // waits for them (the browser's storage takes a while to open).
    const args = Module.arguments || [];
    const needed = [putExamples(Module, examplesAtStart(args))];
    if (readsStudentFiles(args)) needed.push(filled);
    else holdInputUntil(filled);
    Promise.all(needed).then(() => {
      Module.removeRunDependency('faltwerk-folder');
    });
  }

  // Whether a command line may read a file of the student's at its start:
  // it names a file that is not an example (nor the page's own start files),
  // as an argument or as the value of an option; a key script (--keys) is
  // not a file.
  function readsStudentFiles(args) {
    const ours = (a) => a === KEPT_FILE || a === LINK_FILE || exampleNames.some((name) => namesExample(a, name));
    for (let i = 0; i < args.length; i++) {
      const a = args[i];
      if (!a.startsWith('-')) {
        if (!ours(a)) return true;
        continue;
      }
      if (!a.startsWith('--')) continue;
      const eq = a.indexOf('=');
      const name = eq < 0 ? a : a.slice(0, eq);
      const value = eq < 0 ? (TAKES_VALUE.includes(name) ? args[++i] : undefined) : a.slice(eq + 1);
      if (value !== undefined && name !== '--keys' && !ours(value)) return true;
    }
    return false;
  }

  // ---- offline: the examples, each fetched when first needed
  //
  // The examples are the site's, fetched once per load of the page (and
  // kept for "Start again"). Only those the command line names are needed
  // before the program starts (all of them when it has a key script, which
  // may read any); the others are fetched once the first frame is on the
  // screen. Until they are in the folder, the student's keys and pointer
  // wait for them (in order), so a read of an example always finds it.
  const exampleNames = (document.body.dataset.examples || '').split(' ').filter(Boolean);
  const exampleData = new Map();  // name -> a promise of its bytes (null: not there)
  let heldInput = null;  // while the folder fills: the input held back, as functions to call
  let holds = 0;  // how many parts of the folder are still on their way
  let inputSeen = false;  // the student has pressed a key or used the pointer in this page
  const HOLD_LIMIT_MS = 10000;

  function fetchExample(name) {
    let data = exampleData.get(name);
    if (!data) {
      data = fetch('examples/' + name)
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((b) => (b ? new Uint8Array(b) : null), () => null);
      exampleData.set(name, data);
      // One that did not come is asked for again at the next start.
      data.then((bytes) => {
        if (!bytes) exampleData.delete(name);
      });
    }
    return data;
  }

  // Whether a command line's argument names the example name (the
  // program adds ".fwk" to a name without it).
  function namesExample(arg, name) {
    const bare = (a) => a.replace(/\.fwk$/i, '');
    return ('/' + bare(arg)).endsWith('/examples/' + bare(name));
  }

  function examplesAtStart(args) {
    if (args.some((a) => a === '--keys' || a === '--keys-file')) return exampleNames;
    return exampleNames.filter((name) => args.some((a) => namesExample(a, name)));
  }

  // Writes examples into the folder of a program instance.
  function putExamples(instance, names) {
    return Promise.all(names.map(fetchExample)).then((all) => {
      const FS = instance.FS;
      try {
        FS.mkdir(FOLDER + '/examples');
      } catch (e) {
        // there already, or a file of the student's has taken the name (the examples are then missing)
      }
      names.forEach((name, i) => {
        try {
          if (all[i]) FS.writeFile(FOLDER + '/examples/' + name, all[i]);
        } catch (e) {
          // as above
        }
      });
    });
  }

  function fetchOtherExamples() {
    const first = examplesAtStart(Module.arguments || []);
    const rest = exampleNames.filter((name) => !first.includes(name));
    if (rest.length) holdInputUntil(putExamples(Module, rest));
  }

  // Holds the student's input back until done (a part of the folder being
  // filled) settles, and lists the folder then. A network or a storage that
  // neither answers nor fails does not keep the keys for long.
  function holdInputUntil(done) {
    const instance = Module;
    if (!heldInput) heldInput = [];
    holds++;
    let released = false;
    const release = () => {
      if (released || instance !== Module) return;  // done, or the program was started again meanwhile
      released = true;
      if (--holds > 0) return;
      const held = heldInput || [];
      heldInput = null;
      for (const send of held) send();
      listFiles();
    };
    done.then(release, release);
    setTimeout(release, HOLD_LIMIT_MS);
  }

  // Takes the student's input: true when send is held back until the
  // examples are in.
  function holdInput(send) {
    inputSeen = true;
    if (!heldInput) return false;
    heldInput.push(send);
    return true;
  }

  // ---- offline and installing: the service worker (sw.js, written by
  // web/finish_site.mjs) keeps this build's files, so the page starts
  // without the network once visited, and can be installed as an app. It is
  // registered after the first frame, so its downloads never delay a start.
  // A new build's worker waits while pages of the old build are open; when
  // this page is the only one and the student has not done anything yet, it
  // may take over at once, and the page loads again, all from the new build.
  let workerRegistered = false;

  function registerWorker() {
    if (workerRegistered || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    workerRegistered = true;
    const container = navigator.serviceWorker;
    const hadWorker = !!container.controller;
    container.addEventListener('controllerchange', () => {
      if (hadWorker && !inputSeen) location.reload();
    });
    container.register('sw.js').then((registration) => {
      const offer = () => {
        if (registration.waiting && hadWorker && !inputSeen) registration.waiting.postMessage('take-over-if-alone');
      };
      offer();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (worker) worker.addEventListener('statechange', offer);
      });
    }, () => {
      // no offline copy: the page works as it did
    });
  }

  function firstFrameShown() {
    fetchOtherExamples();
    registerWorker();
  }

  function ended(status, why) {
    if (state.ended !== null) return;
    running = false;
    state.ended = performance.now();
    if (touch) clearTimeout(touch.timer);
    touch = held = null;
    setWait(null);
    state.status = status;
    if (status === null) {
      $('ended-text').textContent = 'Faltwerk stopped with an error: ' + why;
    } else {
      $('ended-text').textContent =
        status === 0 ? 'Faltwerk has ended.' : 'Faltwerk has ended (status ' + status + ').';
    }
    // What the program said on its way out (a bad command line, a fatal
    // error), and, after a start the address set up, the way to the plain page.
    const said = status === 0 ? '' : state.output.join('\n').trim();
    $('ended-output').textContent = said;
    $('ended-output').hidden = !said;
    $('plain-page').hidden = status === 0 || !(query.has('a') || link);
    $('plain-page').href = location.pathname + (embedded ? '?embed=1' : '');
    $('ended').classList.add('shown');
    say($('ended-text').textContent);
    if (!embedded || document.hasFocus()) $('restart').focus({ preventScroll: true });
  }

  // "?a=" alone starts the program without arguments; no "a" at all starts
  // it with an example, as `make run` does.
  const query = new URLSearchParams(location.search);
  const params = query.getAll('a').filter((a) => a !== '');

  // The program's command line for a start. Functions from a link or kept
  // by this tab replace the files the address names; its short options
  // and --predict stay, and the level and axis of the link or the tab come
  // after them.
  let starts = 0;
  function startArguments() {
    const given = query.has('a') ? params : DEFAULT_ARGS;
    startFrom = chooseStart(starts++ === 0);
    if (!startFrom) return given;
    return [
      ...given.filter((a) => /^-[a-z][a-z]/i.test(a) || a === '--predict'),
      ...startFrom.options,
      ...functionArguments(startFrom.defined, startFrom.file),
    ];
  }

  // What the program is started with: the page's side of it (Module.page),
  // its command line and what it does when it starts and ends.
  const programConfig = () => ({
    page: {
      present(heap8, rgba, top, bottom) {
        if (!image || image.data.buffer !== heap8.buffer || image.data.byteOffset !== rgba) {
          image = new ImageData(new Uint8ClampedArray(heap8.buffer, rgba, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
        }
        context.putImageData(image, 0, 0, 0, top, WIDTH, bottom - top + 1);
        if (state.firstFrame === null) {
          state.firstFrame = performance.now();
          firstFrameShown();
        }
      },
      tone(hz) {
        wantedHz = hz;
        state.tones.push(hz);
        if (state.tones.length > 32) state.tones.shift();
        applyTone();
      },
      saved,
      now: programNow,
      sleep: programSleep,
      wake: programWake,
      hint(text) {
        state.hint = text;
        $('hint').textContent = text;
      },
      keyWait() {
        state.keyWaits++;
        readSession(false);
        // The link has been read: a reload now keeps what the student does.
        if (startFrom && startFrom.file === LINK_FILE && location.hash) history.replaceState(null, '', here);
      },
      // The wait's keys: count codes at heap32[codes...], their labels' text
      // at the addresses heapU32[labels...].
      wait(kind, count, heap32, codes, heapU32, labels) {
        const keys = [];
        for (let i = 0; i < count; i++) {
          keys.push({ code: heap32[codes + i], label: Module.UTF8ToString(heapU32[labels + i]) });
        }
        setWait({ kind, keys });
      },
      uploaded(message) {
        say(message);
        listFiles();
      },
      // The screen's texts: count lines at the addresses heapU32[lines...].
      text(count, heapU32, lines) {
        const all = [];
        for (let i = 0; i < count; i++) all.push(Module.UTF8ToString(heapU32[lines + i]));
        showScreenText(all);
      },
    },
    arguments: startArguments(),
    thisProgram: 'faltwerk',
    print,
    printErr: print,
    preRun: [prepareFolder, prepareStartFile],
    onRuntimeInitialized() {
      keyBuffer = Module._malloc(64);
      running = true;
      // The switch may have been turned while the program loaded.
      Module._fwk_web_predict($('predict').checked ? 1 : 0);
      state.started = performance.now();
      say('');
      listFiles();
      if (!embedded) canvas.focus();
    },
    onExit(status) {
      ended(status);
    },
    onAbort(what) {
      ended(null, String(what));
    },
  });

  // ---- offline: creating the program, and creating it again
  //
  // The site holds the program twice: faltwerk (faltwerk.js, .wasm), the one
  // a person uses, and faltwerk-full, which also runs without a screen
  // (--headless, --csv, --cases) and so is bigger. A start loads faltwerk
  // unless its command line asks for one of those, read as the program
  // reads it: --NAME or --NAME=VALUE, and an option that takes a value and
  // has no "=" takes the next argument.
  const PROGRAM = { script: 'faltwerk.js', wasm: 'faltwerk.wasm', create: 'createFaltwerk' };
  const FULL_PROGRAM = { script: 'faltwerk-full.js', wasm: 'faltwerk-full.wasm', create: 'createFaltwerkFull' };
  const TAKES_VALUE = ['--keys', '--keys-file', '--snap', '--csv', '--cases', '--record', '--x', '--h'];
  function programFor(args) {
    for (let i = 0; i < args.length; i++) {
      if (!args[i].startsWith('--')) continue;
      const eq = args[i].indexOf('=');
      const name = eq < 0 ? args[i] : args[i].slice(0, eq);
      if (name === '--headless' || name === '--csv' || name === '--cases') return FULL_PROGRAM;
      if (eq < 0 && TAKES_VALUE.includes(name)) i++;
    }
    return PROGRAM;
  }

  // A program's script defines its create function (createFaltwerk(config)
  // for faltwerk), which makes an instance of the program from a config
  // (programConfig(), with the command line of startArguments()): the
  // config becomes that instance's Module object, and Module (window.Module)
  // always names the instance of the present run. The WebAssembly module is
  // downloaded and compiled once, as soon as a start needs it (for the first
  // start while faltwerk.js loads), and kept: "Start again" makes a fresh
  // instance from it, with no network and no reload.
  const compiled = new Map();  // program -> a promise of its WebAssembly.Module

  function compiledProgram(which) {
    if (!compiled.has(which)) {
      const made = fetch(which.wasm).then((response) => {
        if (!response.ok) throw new Error(which.wasm + ': ' + response.status);
        // A server that sends another type than application/wasm rules out
        // compiling while it downloads.
        return WebAssembly.compileStreaming(response.clone())
          .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
      });
      made.catch(() => {
        compiled.delete(which);  // asked for again at the next start
      });
      compiled.set(which, made);
    }
    return compiled.get(which);
  }

  let program = PROGRAM;  // the one the present run uses

  function newProgram() {
    const config = programConfig();
    program = programFor(config.arguments);
    const wasm = compiledProgram(program);
    // What the start needs besides the program comes meanwhile: the
    // examples it names, and the store of the student's files opened.
    for (const name of examplesAtStart(config.arguments)) fetchExample(name);
    openDatabase();
    config.instantiateWasm = (imports, receive) => {
      wasm
        .then((compiledModule) => WebAssembly.instantiate(compiledModule, imports)
          .then((instance) => receive(instance, compiledModule)))
        .catch((e) => ended(null, 'the program could not be loaded (' + e.message + ')'));
      return {};
    };
    return config;
  }

  // Starts the run that window.Module describes; the first time faltwerk-full
  // is needed, its script is loaded first.
  function startProgram(loaded = false) {
    const create = window[program.create];
    if (typeof create === 'function') {
      create(Module).catch(() => {
        // said by onAbort
      });
    } else if (program === PROGRAM || loaded) {
      ended(null, program.script + ' could not be loaded');
    } else {
      const script = document.createElement('script');
      script.src = program.script;
      script.onload = () => startProgram(true);
      script.onerror = () => ended(null, program.script + ' could not be loaded');
      document.body.append(script);
    }
  }

  // The page's part of a run, as it was before the first start.
  function resetRun() {
    running = false;
    keyBuffer = 0;
    heldInput = null;
    holds = 0;
    Object.assign(state, {
      started: null, firstFrame: null, ended: null, status: null, output: [], keyWaits: 0, hint: '',
      tones: [], pointer: [], resumes: 0, starts: state.starts + 1,
    });
    // A wait the old run left (one that an abort cut short) ends with it.
    if (sleeping) clearTimeout(sleeping.timer);
    sleeping = null;
    // The new instance's folder starts empty: every kept file goes in again.
    writtenAt.clear();
    lastSaved = null;
    if (touch) clearTimeout(touch.timer);
    touch = held = pointerAt = null;
    wheelRest = 0;
    wantedHz = 0;
    applyTone();
    $('hint').textContent = '';
    $('output').textContent = '';
    $('ended').classList.remove('shown');
    say('Starting Faltwerk again\u2026');
    canvas.focus();
  }

  function startAgain() {
    if (running || state.ended === null) return;
    // Without faltwerk.js (it did not load) only a reload can start it.
    if (typeof window[PROGRAM.create] !== 'function') {
      location.reload();
      return;
    }
    resetRun();
    window.Module = newProgram();
    startProgram();
  }

  state.starts = 1;  // how often the program has been started in this page
  window.Module = newProgram();
  // faltwerk.js comes after this file.
  if (program === FULL_PROGRAM || typeof window[PROGRAM.create] === 'function') startProgram();
  else document.addEventListener('DOMContentLoaded', () => startProgram(), { once: true });

  document.addEventListener('keydown', onKeyDown, true);
  $('fullscreen').addEventListener('click', toggleFullScreen);
  $('upload').addEventListener('click', () => $('upload-file').click());
  $('upload-file').addEventListener('change', (event) => {
    upload([...event.target.files]).finally(() => {
      event.target.value = '';
      canvas.focus();
    });
  });
  $('saved').addEventListener('focus', refreshFiles);
  $('saved').addEventListener('change', () => {
    $('delete').disabled = isExample($('saved').value);
  });
  $('delete').addEventListener('click', deleteChosen);
  window.addEventListener('focus', refreshFiles);
  $('download').addEventListener('click', () => {
    download();
    canvas.focus();
  });
  $('restart').addEventListener('click', startAgain);
  $('copy-link').addEventListener('click', () => {
    copyLink().finally(() => {
      if (running) canvas.focus({ preventScroll: true });
    });
  });
  window.addEventListener('beforeunload', onBeforeUnload);
  // A link pasted into this tab's address changes only the fragment, which
  // loads nothing: the page starts again with it (asking first, as above).
  window.addEventListener('hashchange', () => {
    if (linkInAddress()) location.reload();
  });
  // Predict, then see: from the next run on, for the functions there are
  // now (the program keeps running). Started with ?a=--predict it is on.
  $('predict').checked = Module.arguments.includes('--predict');
  $('predict').addEventListener('change', () => {
    if (running) Module._fwk_web_predict($('predict').checked ? 1 : 0);
    canvas.focus();
  });
  // Buttons give the keyboard back to the program once clicked.
  for (const button of document.querySelectorAll('header button')) {
    button.addEventListener('mouseup', () => button.blur());
  }
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerUp);
  canvas.addEventListener('pointerleave', onPointerLeave);
  canvas.addEventListener('wheel', onWheel, { passive: false });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', fullScreenChanged);
  $('fullscreen-exit').addEventListener('click', toggleFullScreen);
  watchPixelRatio();
  fitScreen();
})();
