// The page around Faltwerk's WebAssembly build: the canvas the program draws
// into, the keyboard, the speaker, the program's folder (kept in the
// browser's IndexedDB) with uploads and downloads, and the command line
// taken from the address (every "a=" parameter is one argument, in order).
//
// The program reaches this file through Module.page (see
// src/platform/backends/browser_backend.cpp); the page reaches the program through
// its two exports, _fwk_web_key and _fwk_web_upload, and through Module.FS.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 350;
  const FOLDER = '/faltwerk';  // the program's current folder
  const UPLOAD_LIMIT = 16 * 1024 * 1024;
  const DEFAULT_ARGS = ['examples/pulse_and_exponential.fwk'];

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const imageWords = new Uint32Array(image.data.buffer);
  const palette = new Uint32Array(16);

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
    tones: [],  // the last tones asked for, in Hz (0: silence)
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
  let audio = null;
  let oscillator = null;
  let gain = null;
  let wantedHz = 0;

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;  // silence, never an error
    audio = new AudioContext();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    applyTone();
  }

  function applyTone() {
    if (!audio) return;
    const now = audio.currentTime;
    if (wantedHz > 0) {
      // Above half the sample rate a tone cannot be played; it is inaudible anyway.
      oscillator.frequency.setValueAtTime(Math.min(wantedHz, audio.sampleRate / 2), now);
      gain.gain.setValueAtTime(0.08, now);
    } else {
      gain.gain.setValueAtTime(0, now);
    }
  }

  // ---- the program's folder, kept in IndexedDB
  let syncing = false;
  let syncAgain = false;

  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) say('The browser did not keep the saved files: ' + error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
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

  function listFiles() {
    const select = $('saved');
    const chosen = select.value;
    let names = [];
    try {
      names = folderFiles(FOLDER, '', []).sort();
    } catch (e) {
      names = [];
    }
    select.replaceChildren(...names.map((n) => new Option(n, n)));
    if (names.includes(chosen)) select.value = chosen;
    else if (names.length) select.value = names.find((n) => !n.startsWith('examples/')) || names[0];
    select.disabled = $('download').disabled = names.length === 0;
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

  // Files go to the program, which stores them at its next wait and says
  // what became of them (Module.page.uploaded).
  async function upload(files) {
    for (const file of files) {
      if (!running) {
        say('Faltwerk is not running: start it again to upload ' + file.name + '.');
        return;
      }
      const size = file.size;
      const bytes = size > UPLOAD_LIMIT ? new Uint8Array(0) : new Uint8Array(await file.arrayBuffer());
      const nameLength = Module.lengthBytesUTF8(file.name) + 1;
      const namePtr = Module._malloc(nameLength);
      const dataPtr = Module._malloc(Math.max(bytes.length, 1));
      if (!namePtr || !dataPtr) {
        say('Not stored: no memory for ' + file.name + '.');
      } else {
        Module.stringToUTF8(file.name, namePtr, nameLength);
        Module.HEAPU8.set(bytes, dataPtr);
        Module._fwk_web_upload(namePtr, dataPtr, Math.min(size, 0x7fffffff));
      }
      Module._free(namePtr);
      Module._free(dataPtr);
    }
  }

  // ---- the keyboard: every key goes to the program while the page has focus
  function onKeyDown(event) {
    if (!running || event.isComposing) return;
    const target = event.target;
    if (target && (target.tagName === 'SELECT' || target.tagName === 'INPUT')) return;
    startAudio();
    const mods = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    Module.stringToUTF8(event.key, keyBuffer, 64);
    const taken = Module._fwk_web_key(keyBuffer, mods);
    if (taken) {
      event.preventDefault();
      event.stopPropagation();
    }
    if (taken === 2) toggleFullScreen();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if ($('stage').requestFullscreen) $('stage').requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // ---- the start, the end
  function prepareFolder() {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
    FS.chdir(FOLDER);
    Module.addRunDependency('faltwerk-folder');
    const examplesFetched = fetchExamples();
    FS.syncfs(true, (error) => {
      if (error) say('The browser keeps no files for this page: ' + error);
      examplesFetched.then((examples) => {
        // The examples are the site's: fresh at every start.
        try {
          FS.mkdir(FOLDER + '/examples');
        } catch (e) {
          // already there from an earlier visit
        }
        for (const [name, data] of examples) FS.writeFile(FOLDER + '/examples/' + name, data);
        Module.removeRunDependency('faltwerk-folder');
      });
    });
  }

  const exampleNames = (document.body.dataset.examples || '').split(' ').filter(Boolean);
  const examplesRequested = exampleNames.map((name) =>
    fetch('examples/' + name)
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((b) => (b ? [name, new Uint8Array(b)] : null))
      .catch(() => null));

  function fetchExamples() {
    return Promise.all(examplesRequested).then((all) => all.filter(Boolean));
  }

  function ended(status, why) {
    if (state.ended !== null) return;
    running = false;
    state.ended = performance.now();
    state.status = status;
    if (status === null) {
      $('ended-text').textContent = 'Faltwerk stopped with an error: ' + why;
    } else {
      $('ended-text').textContent =
        status === 0 ? 'Faltwerk has ended.' : 'Faltwerk has ended (status ' + status + ').';
    }
    $('ended').classList.add('shown');
    say($('ended-text').textContent);
    $('restart').focus();
    if (Module.FS) persist();
  }

  // "?a=" alone starts the program without arguments; no "a" at all starts
  // it with an example, as `make run` does.
  const query = new URLSearchParams(location.search);
  const params = query.getAll('a').filter((a) => a !== '');

  window.Module = {
    page: {
      open(heap32, index) {
        for (let i = 0; i < 16; i++) {
          const rgb = heap32[index + i];
          // ImageData is R, G, B, A in memory: a little-endian word A B G R.
          palette[i] = (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)) >>> 0;
        }
      },
      present(heap8, pixels, top, bottom) {
        for (let i = top * WIDTH, end = (bottom + 1) * WIDTH; i < end; i++) {
          imageWords[i] = palette[heap8[pixels + i] & 15];
        }
        context.putImageData(image, 0, 0, 0, top, WIDTH, bottom - top + 1);
        if (state.firstFrame === null) state.firstFrame = performance.now();
      },
      tone(hz) {
        wantedHz = hz;
        state.tones.push(hz);
        if (state.tones.length > 32) state.tones.shift();
        applyTone();
      },
      persist,
      hint(text) {
        state.hint = text;
        $('hint').textContent = text;
      },
      keyWait() {
        state.keyWaits++;
      },
      uploaded(message) {
        say(message);
        listFiles();
      },
    },
    arguments: query.has('a') ? params : DEFAULT_ARGS,
    thisProgram: 'faltwerk',
    print,
    printErr: print,
    preRun: [prepareFolder],
    onRuntimeInitialized() {
      keyBuffer = Module._malloc(64);
      running = true;
      state.started = performance.now();
      say('');
      listFiles();
      canvas.focus();
    },
    onExit(status) {
      ended(status);
    },
    onAbort(what) {
      ended(null, String(what));
    },
  };

  document.addEventListener('keydown', onKeyDown, true);
  $('fullscreen').addEventListener('click', toggleFullScreen);
  $('upload').addEventListener('click', () => $('upload-file').click());
  $('upload-file').addEventListener('change', (event) => {
    upload([...event.target.files]).finally(() => {
      event.target.value = '';
      canvas.focus();
    });
  });
  $('saved').addEventListener('focus', listFiles);
  $('download').addEventListener('click', () => {
    download();
    canvas.focus();
  });
  $('restart').addEventListener('click', () => location.reload());
  // Buttons give the keyboard back to the program once clicked.
  for (const button of document.querySelectorAll('header button')) {
    button.addEventListener('mouseup', () => button.blur());
  }
  canvas.addEventListener('mousedown', () => canvas.focus());
})();
