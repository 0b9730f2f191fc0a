// The page around the game: sizing the canvas, loading with a progress bar,
// focus and pause, sound after the first gesture, touch input, and a clear
// message whenever the game cannot run.
'use strict';
(function () {
  const WIDTH = 600, HEIGHT = 400;
  const FILES = { wasm: 'brickwalk.wasm', data: 'brickwalk.data', js: 'brickwalk.js' };
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const progressFill = document.getElementById('progress-fill');
  const progressText = document.getElementById('progress-text');
  let running = false;   // the game has drawn its first frame
  let failed = false;
  let hadFocus = false;  // the canvas was clicked at least once
  const errors = [];     // the game's own stderr lines, for a failure message

  function show(text, options) {
    options = options || {};
    message.textContent = text;
    message.classList.toggle('error', !!options.error);
    overlay.classList.toggle('shade', !!options.shade);
    overlay.classList.remove('hidden');
  }
  function hide() { overlay.classList.add('hidden'); }

  function fail(text) {
    if (failed) return;
    failed = true;
    progress.hidden = true;
    progressText.textContent = '';
    show(text, { error: true, shade: true });
  }

  // The largest whole multiple of 600 by 400 that fits the space; a space
  // smaller than that still shows the whole picture, shrunk.
  function fitCanvas() {
    const space = stage.getBoundingClientRect();
    const fit = Math.min(space.width / WIDTH, space.height / HEIGHT);
    const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.25);
    canvas.style.width = Math.floor(WIDTH * scale) + 'px';
    canvas.style.height = Math.floor(HEIGHT * scale) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  fitCanvas();

  // What the browser lacks, said plainly instead of a blank page.
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run WebAssembly, which Brickwalk needs.\n' +
             'Try a current Firefox, Chromium or Safari.';
    const probe = document.createElement('canvas');
    let gl = null;
    try { gl = probe.getContext('webgl') || probe.getContext('experimental-webgl'); } catch (e) {}
    if (!gl)
      return 'This browser has WebGL turned off or cannot use it, and Brickwalk draws with it.\n' +
             'Turn on hardware acceleration or WebGL, or try another browser.';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1) + ' MB'; }

  // Fetches both big files side by side, counting bytes for the bar.
  function fetchAll(names) {
    const loaded = {}, total = {};
    function update() {
      let got = 0, all = 0, known = true;
      for (const name of names) {
        got += loaded[name] || 0;
        if (total[name]) all += total[name]; else known = false;
      }
      progress.hidden = false;
      progressFill.style.width = known && all ? (100 * got / all).toFixed(1) + '%' : '0';
      progressText.textContent = known ? megabytes(got) + ' of ' + megabytes(all)
                                       : megabytes(got);
    }
    return Promise.all(names.map(function (name) {
      return fetch(name, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok)
          throw new Error(name + ' could not be loaded (HTTP ' + response.status + ')');
        total[name] = Number(response.headers.get('X-Content-Length') ||
                             response.headers.get('Content-Length')) || 0;
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function (buffer) {
            loaded[name] = buffer.byteLength;
            update();
            return buffer;
          });
        }
        const reader = response.body.getReader();
        const chunks = [];
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            chunks.push(step.value);
            loaded[name] = (loaded[name] || 0) + step.value.length;
            update();
            return pump();
          });
        }
        return pump().then(function () {
          const bytes = new Uint8Array(loaded[name] || 0);
          let at = 0;
          for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
          return bytes.buffer;
        });
      }, function () {
        throw new Error(name + ' could not be loaded (the server did not answer)');
      });
    }));
  }

  // --- the game's view of focus: held while the canvas is not focused ---
  function inBackground(on) {
    if (running && window.Module && Module._web_set_in_background) Module._web_set_in_background(on ? 1 : 0);
  }
  function showPause() {
    if (!running || failed) return;
    show(hadFocus ? 'Paused — click the game to go on' : 'Click the game to play', { shade: hadFocus });
  }
  canvas.addEventListener('focus', function () {
    hadFocus = true;
    if (!failed && running) hide();
    inBackground(false);
  });
  canvas.addEventListener('blur', function () {
    if (!hadFocus) return;
    inBackground(true);
    showPause();
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      inBackground(true);
    } else if (document.activeElement === canvas) {
      inBackground(false);
    }
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  // Browsers start sound only after a gesture: the first click or key
  // wakes the game's audio.
  function wakeSound() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'keydown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, wakeSound, { capture: true, passive: true });
  });

  // --- fullscreen ---
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.addEventListener('mousedown', function (e) { e.preventDefault(); });
  fullscreenButton.addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  if (!stage.requestFullscreen) fullscreenButton.hidden = true;

  // --- touch: a tap is a left click, a second finger held is the right
  // button; the game sees ordinary mouse events and keys ---
  // A touch screen as the main pointer shows the buttons from the start;
  // any other device that turns out to have one, at its first touch.
  const isTouch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  let firstTouch = null, pointer = { x: 0, y: 0 }, rightHeld = false;
  function mouse(type, button, x, y) {
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, clientX: x, clientY: y, button: button,
      buttons: (type === 'mouseup' ? 0 : 1 << (button === 2 ? 1 : 0)),
    }));
  }
  function key(type, code) {
    const keys = { ArrowUp: [38, 'ArrowUp'], ArrowDown: [40, 'ArrowDown'], KeyZ: [90, 'z'], KeyR: [82, 'r'] };
    canvas.dispatchEvent(new KeyboardEvent(type, {
      bubbles: true, cancelable: true, code: code, key: keys[code][1], keyCode: keys[code][0],
    }));
  }
  function onTouch(e) {
    // Caught before SDL's own touch handling and the browser's made-up mouse
    // events, which would click twice.
    e.stopPropagation();
    e.preventDefault();
    if (e.type === 'touchstart') { canvas.focus(); wakeSound(); }
    for (const t of e.changedTouches) {
      if (e.type === 'touchstart') {
        if (firstTouch === null) {
          firstTouch = t.identifier;
          pointer = { x: t.clientX, y: t.clientY };
          mouse('mousemove', 0, pointer.x, pointer.y);
          mouse('mousedown', 0, pointer.x, pointer.y);
        } else if (!rightHeld) {
          rightHeld = true;
          mouse('mousedown', 2, pointer.x, pointer.y);
        }
      } else if (e.type === 'touchmove') {
        if (t.identifier === firstTouch) {
          pointer = { x: t.clientX, y: t.clientY };
          mouse('mousemove', 0, pointer.x, pointer.y);
        }
      } else { // touchend, touchcancel
        if (t.identifier === firstTouch) {
          firstTouch = null;
          mouse('mouseup', 0, pointer.x, pointer.y);
        } else if (rightHeld) {
          rightHeld = false;
          mouse('mouseup', 2, pointer.x, pointer.y);
        }
      }
    }
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    stage.addEventListener(type, function (e) {
      if (e.target === canvas) onTouch(e);
    }, { capture: true, passive: false });
  });
  function showTouchButtons() {
    document.getElementById('touch-buttons').hidden = false;
    document.getElementById('hint').textContent =
      'Tap to break or place a block · hold a second finger or Right to flip gravity';
  }
  if (isTouch) showTouchButtons();
  window.addEventListener('touchstart', showTouchButtons, { capture: true, passive: true, once: true });
  for (const button of document.querySelectorAll('#touch-buttons button')) {
    const code = button.dataset.key, mouseButton = Number(button.dataset.mouse);
    function press(e) {
      e.preventDefault();
      e.stopPropagation();
      canvas.focus();
      wakeSound();
      if (code) key('keydown', code); else mouse('mousedown', mouseButton, pointer.x, pointer.y);
    }
    function release(e) {
      e.preventDefault();
      e.stopPropagation();
      if (code) key('keyup', code); else mouse('mouseup', mouseButton, pointer.x, pointer.y);
    }
    button.addEventListener('touchstart', press, { passive: false });
    button.addEventListener('touchend', release, { passive: false });
    button.addEventListener('touchcancel', release, { passive: false });
    button.addEventListener('mousedown', press);
    button.addEventListener('mouseup', release);
  }

  // --- start ---
  const missing = missingFeature();
  if (missing) { fail(missing); return; }
  show('Loading…');
  const loadStart = performance.now();
  window.brickwalkTimes = { loadStart: loadStart };
  fetchAll([FILES.wasm, FILES.data]).then(function (buffers) {
    if (failed) return;
    window.brickwalkTimes.filesLoaded = performance.now();
    progressText.textContent = 'Starting…';
    window.Module = {
      canvas: canvas,
      wasmBinary: buffers[0],
      getPreloadedPackage: function () { return buffers[1]; },
      print: function (text) { console.log(text); },
      printErr: function (text) { errors.push(text); console.warn(text); },
      onAbort: function (what) {
        fail('Brickwalk stopped with an error:\n' + (errors.slice(-3).join('\n') || what));
      },
      onStartFailed: function () {
        fail('Brickwalk could not start:\n' + (errors.slice(-3).join('\n') || 'no reason given'));
      },
      onRuntimeInitialized: function () { window.brickwalkTimes.runtimeReady = performance.now(); },
      onFirstFrame: function () {
        running = true;
        window.brickwalkTimes.firstFrame = performance.now();
        progress.hidden = true;
        progressText.textContent = '';
        if (document.activeElement === canvas) hide(); else showPause();
      },
      locateFile: function (path) { return path; },
    };
    const script = document.createElement('script');
    script.src = FILES.js;
    script.onerror = function () { fail(FILES.js + ' could not be loaded'); };
    document.body.appendChild(script);
  }).catch(function (error) {
    fail('Brickwalk could not load: ' + error.message + '.\nReload the page to try again.');
  });
  window.addEventListener('error', function (e) {
    if (!running) fail('Brickwalk could not start: ' + e.message);
  });
})();
