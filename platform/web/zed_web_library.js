// The page's side of the web host: waiting for input, frames, the speaker and the console.
// The page (web/zed_page.js) sets Module.canvas and may set Module.zedOnGraphics and
// Module.zedOnConsole; Module.zedStats counts what happened, for people and tests.

mergeInto(LibraryManager.library, {
  $ZedWeb: {
    waker: null,
    image: null,           // an ImageData over the host's canvas pixels in wasm memory
    imagePtr: 0,
    dirty: null,           // {x1, y1, x2, y2}: to draw at the next animation frame
    frameRequested: false,
    audio: null,
    oscillator: null,
    toneHz: 0,

    stats: function() {
      if (!Module.zedStats) Module.zedStats = {frames: 0, wakes: 0, tones: 0, firstFrameMs: -1};
      return Module.zedStats;
    },

    drawFrame: function() {
      ZedWeb.frameRequested = false;
      var d = ZedWeb.dirty;
      ZedWeb.dirty = null;
      var canvas = Module.canvas;
      if (!d || !canvas) return;
      // Each run's host has pixels of its own, and the wasm memory may have grown (and moved)
      // since the image was made.
      var data = ZedWeb.image && ZedWeb.image.data;
      if (!data || data.buffer !== HEAPU8.buffer || data.byteOffset !== ZedWeb.imagePtr) {
        ZedWeb.image = new ImageData(
            new Uint8ClampedArray(HEAPU8.buffer, ZedWeb.imagePtr, 1024 * 768 * 4), 1024, 768);
      }
      canvas.getContext('2d').putImageData(ZedWeb.image, 0, 0, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1);
      var stats = ZedWeb.stats();
      stats.frames++;
      if (stats.firstFrameMs < 0) stats.firstFrameMs = performance.now();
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
  $ZedWeb__postset:
      "['pointerdown', 'keydown'].forEach(function(type) {" +
      "  document.addEventListener(type, function() { ZedWeb.unlockAudio(); }, true);" +
      "});" +
      "Module['zedIdle'] = function() { return ZedWeb.waker !== null && !ZedWeb.frameRequested; };",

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
    var waker = ZedWeb.waker;
    if (!waker) return;
    ZedWeb.waker = null;
    Promise.resolve().then(waker);
  },

  // The document's title names the picture the program works on.
  zed_web_title: function(title) {
    document.title = UTF8ToString(title);
  },

  zed_web_graphics__deps: ['$ZedWeb'],
  zed_web_graphics: function(on, title) {
    if (Module.zedOnGraphics) Module.zedOnGraphics(!!on, UTF8ToString(title));
  },

  // The host's pixels in [x, x + w) x [y, y + h) changed: draw them at the next animation frame,
  // together with whatever else changes before it.
  zed_web_present__deps: ['$ZedWeb'],
  zed_web_present: function(rgba, x, y, w, h) {
    ZedWeb.imagePtr = rgba;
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
    if (hz && hz !== ZedWeb.toneHz) ZedWeb.stats().tones++;
    if (hz !== ZedWeb.toneHz) ZedWeb.setTone(hz);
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
