// The page's side of the web host: waiting for input, frames, the speaker and the console.
// The page (web/zed_page.js) sets Module.canvas and may set Module.zedOnGraphics,
// Module.zedOnFirstFrame and Module.zedOnConsole; Module.zedStats counts what happened, for people and tests.

mergeInto(LibraryManager.library, {
  $ZedWeb: {
    waker: null,
    inputHeld: false,      // the page holds the user's input back from the program for now
    wakeHeld: false,       // input arrived meanwhile
    image: null,           // an ImageData over the host's canvas pixels in wasm memory
    imagePtr: 0,
    imageWidth: 1024,      // the canvas pixels' size: the screen's, or less when shrunk
    imageHeight: 768,
    dirty: null,           // {x1, y1, x2, y2}: to draw at the next animation frame
    frameRequested: false,
    audio: null,
    oscillator: null,
    toneHz: 0,

    stats: function() {
      if (!Module.zedStats) {
        Module.zedStats = {frames: 0, wakes: 0, tones: 0, toneHz: [], firstFrameMs: -1};
      }
      return Module.zedStats;
    },

    drawFrame: function() {
      ZedWeb.frameRequested = false;
      var d = ZedWeb.dirty;
      ZedWeb.dirty = null;
      var canvas = Module.canvas;
      if (!d || !canvas) return;
      var w = ZedWeb.imageWidth, h = ZedWeb.imageHeight;
      // (which clears it: a new size comes with a whole frame)
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      // Each run's host has pixels of its own, and the wasm memory may have grown (and moved)
      // since the image was made.
      var image = ZedWeb.image;
      if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== ZedWeb.imagePtr ||
          image.width !== w || image.height !== h) {
        ZedWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ZedWeb.imagePtr, w * h * 4), w, h);
      }
      canvas.getContext('2d').putImageData(ZedWeb.image, 0, 0, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1);
      var stats = ZedWeb.stats();
      stats.frames++;
      if (stats.firstFrameMs < 0) {
        stats.firstFrameMs = performance.now();
        if (Module.zedOnFirstFrame) Module.zedOnFirstFrame();
      }
    },

    // WebAudio may start only after a user gesture; until then tones are silent (but timed).
    unlockAudio: function() {
      if (ZedWeb.audio || typeof AudioContext == 'undefined') return;
      try {
        ZedWeb.audio = new AudioContext();
      } catch (e) {
        return;
      }
      if (ZedWeb.toneHz) ZedWeb.setTone(ZedWeb.toneHz);
    },

    setTone: function(hz) {
      ZedWeb.toneHz = hz;
      var ctx = ZedWeb.audio;
      if (!ctx) return;
      if (ctx.state == 'suspended') ctx.resume();
      if (!hz) {
        if (ZedWeb.oscillator) ZedWeb.oscillator.stop();
        ZedWeb.oscillator = null;
        return;
      }
      if (!ZedWeb.oscillator) {
        var gain = ctx.createGain();
        gain.gain.value = 0.08;  // a beep, not an alarm
        gain.connect(ctx.destination);
        ZedWeb.oscillator = ctx.createOscillator();
        ZedWeb.oscillator.type = 'square';
        ZedWeb.oscillator.connect(gain);
        ZedWeb.oscillator.start();
      }
      ZedWeb.oscillator.frequency.setValueAtTime(hz, ctx.currentTime);
    },
  },

  // Module.zedIdle(): the program waits for input and every change is on the canvas.
  $ZedWeb__deps: ['zed_web_wake'],
  $ZedWeb__postset:
      "['pointerdown', 'keydown'].forEach(function(type) {" +
      "  document.addEventListener(type, function() { ZedWeb.unlockAudio(); }, true);" +
      "});" +
      "Module['zedIdle'] = function() { return ZedWeb.waker !== null && !ZedWeb.frameRequested; };" +
      // The page holds input back until the program's files are there: every command that opens
      // a file starts with a key or a click, so the program can start and draw meanwhile.
      "Module['zedHoldInput'] = function(hold) {" +
      "  ZedWeb.inputHeld = !!hold;" +
      "  if (!hold && ZedWeb.wakeHeld) { ZedWeb.wakeHeld = false; _zed_web_wake(); }" +
      "};",

  // Holds the program until input arrives (zed_web_wake) or timeoutMs pass (-1: no limit). The
  // browser has the thread meanwhile: no timer runs while a program waits without a limit.
  zed_web_wait__deps: ['$ZedWeb'],
  zed_web_wait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      ZedWeb.waker = function() {
        ZedWeb.waker = null;
        if (timer !== null) clearTimeout(timer);
        ZedWeb.stats().wakes++;
        wakeUp();
      };
      if (timeoutMs >= 0) timer = setTimeout(function() { if (ZedWeb.waker) ZedWeb.waker(); }, timeoutMs);
    });
  },

  // Called from the page's event handlers, which run inside a wasm call: the program goes on
  // once that call has returned.
  zed_web_wake__deps: ['$ZedWeb'],
  zed_web_wake: function() {
    if (ZedWeb.inputHeld) {
      ZedWeb.wakeHeld = true;
      return;
    }
    var waker = ZedWeb.waker;
    if (!waker) return;
    ZedWeb.waker = null;
    Promise.resolve().then(waker);
  },

  zed_web_input_held__deps: ['$ZedWeb'],
  zed_web_input_held: function() { return ZedWeb.inputHeld ? 1 : 0; },

  // The document's title names the picture the program works on.
  zed_web_title: function(title) {
    if (Module.zedOnTitle) Module.zedOnTitle(UTF8ToString(title));
    else document.title = UTF8ToString(title);
  },

  zed_web_graphics__deps: ['$ZedWeb'],
  zed_web_graphics: function(on, title) {
    if (Module.zedOnGraphics) Module.zedOnGraphics(!!on, UTF8ToString(title));
  },

  // The host's pixels (width x height) in [x, x + w) x [y, y + h) changed: draw them at the next
  // animation frame, together with whatever else changes before it.
  zed_web_present__deps: ['$ZedWeb'],
  zed_web_present: function(rgba, width, height, x, y, w, h) {
    ZedWeb.imagePtr = rgba;
    if (!ZedWeb.stats().firstPresentMs) ZedWeb.stats().firstPresentMs = performance.now();
    if (width !== ZedWeb.imageWidth || height !== ZedWeb.imageHeight) {
      // Pixels of another size: what waited is in the whole frame that comes with them.
      ZedWeb.imageWidth = width;
      ZedWeb.imageHeight = height;
      ZedWeb.dirty = null;
    }
    var d = ZedWeb.dirty;
    if (!d) {
      ZedWeb.dirty = {x1: x, y1: y, x2: x + w, y2: y + h};
    } else {
      d.x1 = Math.min(d.x1, x);
      d.y1 = Math.min(d.y1, y);
      d.x2 = Math.max(d.x2, x + w);
      d.y2 = Math.max(d.y2, y + h);
    }
    if (!ZedWeb.frameRequested) {
      ZedWeb.frameRequested = true;
      requestAnimationFrame(ZedWeb.drawFrame);
    }
  },

  zed_web_tone__deps: ['$ZedWeb'],
  zed_web_tone: function(hz) {
    if (hz && hz !== ZedWeb.toneHz) {
      ZedWeb.stats().tones++;
      ZedWeb.stats().toneHz.push(hz);
    }
    if (hz !== ZedWeb.toneHz) ZedWeb.setTone(hz);
  },

  // The program blocks until a key comes (1) or no more (0). Kept in Module.zedKeyWaiting for
  // a page that offers the keyboard only later.
  zed_web_key_wait: function(on) {
    Module.zedKeyWaiting = !!on;
    if (Module.zedOnKeyWait) Module.zedOnKeyWait(!!on);
  },

  // Holds the program until the page's storage has the files the program just wrote
  // (Module.zedKeepFiles calls back with true) or refused them (false). A page without storage
  // of its own keeps nothing more than its memory: true at once.
  zed_web_keep_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!Module.zedKeepFiles) return wakeUp(1);
      Module.zedKeepFiles(function(kept) { wakeUp(kept ? 1 : 0); });
    });
  },

  // A file's flush to the disk. The page's memory holds every byte already; what the browser
  // keeps is settled once a whole replacement is in place (zed_web_keep_files): one
  // synchronisation of the folders per save, through the page's queue, which may refuse it.
  // (Emscripten's own would synchronise the whole store on its own, beside the page's, wait for
  // ever on a storage that does not answer, and lose its refusals.)
  fd_sync__deps: ['$FS'],
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : 8;  // 8: EBADF
  },

  // The block F9 cut: its clipboard file's bytes and their text form, for the system clipboard
  // (Module.zedClipboardOffer, web/clipboard.js). Copies: the memory is the program's.
  zed_web_clipboard_offer: function(file, fileLength, text, textLength) {
    if (!Module.zedClipboardOffer) return;
    Module.zedClipboardOffer(HEAPU8.slice(file, file + fileLength), UTF8ToString(text, textLength));
  },

  // Holds the program until the page knows what the system clipboard holds
  // (Module.zedClipboardRequest calls back with null, or {form: 1 for a clipboard file's bytes
  // or 2 for text, bytes: Uint8Array}), handed over as one malloc'd block [form, length, bytes].
  zed_web_clipboard_request__deps: ['malloc'],
  zed_web_clipboard_request: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!Module.zedClipboardRequest) return wakeUp(0);
      Module.zedClipboardRequest(function(answer) {
        if (!answer) return wakeUp(0);
        var ptr = _malloc(8 + answer.bytes.length);
        if (!ptr) return wakeUp(0);
        HEAP32[ptr >> 2] = answer.form;
        HEAP32[(ptr >> 2) + 1] = answer.bytes.length;
        HEAPU8.set(answer.bytes, ptr + 8);
        wakeUp(ptr);
      });
    });
  },

  // Words for a screen reader (Module.zedOnAnnounce, web/spoken.js): kind 0 the cursor cell,
  // 1 the current colour, 2 a command, 3 a failure tone.
  zed_web_announce: function(kind, utf8, length) {
    if (Module.zedOnAnnounce) Module.zedOnAnnounce(kind, UTF8ToString(utf8, length));
  },

  zed_web_console: function(utf8, length) {
    var text = UTF8ToString(utf8, length);
    if (Module.zedOnConsole) {
      Module.zedOnConsole(text);
    } else {
      out(text);
    }
  },
});
