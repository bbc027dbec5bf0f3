// The page's layout for every screen: on a desk the side panel beside the screen; on a phone or a
// tablet (a coarse pointer, or a small window) the key bar below the screen (beside it in
// landscape) and the side panel as a drawer. The screen takes the largest 4:3 size its place
// allows, in whole device pixels; smaller than the screen's own 1024 x 768 the canvas has a
// pixel for each device pixel, each the average of the screen pixels under it (the program's
// host paints it so), never screen pixels dropped.
'use strict';

var ZedLayout = (function() {
  var body = document.body;
  // Asked of media queries, not of the window's size: reading innerWidth lays the page out,
  // and the first arrangement comes while the page is still being read.
  var coarse = window.matchMedia('(pointer: coarse)');
  var narrow = window.matchMedia('(max-width: 699.98px), (max-height: 499.98px)');
  var portrait = window.matchMedia('(orientation: portrait)');
  var keysWanted = null;  // the user's choice on a desk; null: as the layout has it

  function compact() {
    return coarse.matches || narrow.matches;
  }

  function arrange() {
    var small = compact();
    body.classList.toggle('compact', small);
    body.classList.toggle('portrait', small && portrait.matches);
    body.classList.toggle('landscape', small && !portrait.matches);
    body.classList.toggle('keybar', keysWanted === null ? small : keysWanted);
    if (!small) body.classList.remove('drawer');
  }

  // The screen's size in device pixels on a place of w x h device pixels. On a desk, as the
  // desktop window has it: the largest whole multiple that fits (sharp), else the largest 4:3
  // size. On a phone or a tablet every pixel of width counts: the largest 4:3 size, or the whole
  // multiple just below it when that gives up little.
  function screenSize(w, h) {
    if (!compact() && window.Module && Module._zed_web_fit) {
      var fit = Module._zed_web_fit(w, h);
      return {w: Math.floor(fit / 65536), h: fit % 65536};
    }
    var scale = Math.min(w / 1024, h / 768);
    var whole = Math.floor(scale);
    if (whole >= 1 && whole >= scale * 15 / 16) scale = whole;
    return {w: Math.max(1, Math.floor(1024 * scale)), h: Math.max(1, Math.floor(768 * scale))};
  }

  function fit(canvas) {
    arrange();
    var place = canvas.parentElement.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.floor(place.width * dpr + 0.01), h = Math.floor(place.height * dpr + 0.01);
    var size = screenSize(w, h);
    // A zoomed view (web/zoom.js) is larger than the place, and shows the part the fingers chose.
    var at = window.ZedZoom ? ZedZoom.place(w, h, size)
                            : {w: size.w, h: size.h, left: (w - size.w) / 2, top: (h - size.h) / 2};
    var zw = Math.round(at.w), zh = Math.round(at.h);
    canvas.style.width = (zw / dpr) + 'px';
    canvas.style.height = (zh / dpr) + 'px';
    // On whole device pixels: a screen pixel off the device's grid would be blurred.
    canvas.style.left = (Math.floor(at.left) / dpr) + 'px';
    canvas.style.top = (Math.floor(at.top) / dpr) + 'px';
    if (window.Module && Module._zed_web_canvas_size) Module._zed_web_canvas_size(zw, zh);
  }

  // A new device pixel ratio (the page zoomed, the window taken to another display) is a new
  // layout, whether or not the window's size in CSS pixels changed.
  function watchResolution() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    if (!query.addEventListener) return;
    query.addEventListener('change', function() {
      window.dispatchEvent(new Event('resize'));
      watchResolution();
    }, {once: true});
  }

  function showKeys(on) {
    keysWanted = on;
    window.dispatchEvent(new Event('resize'));
  }

  function toggleDrawer(open) {
    body.classList.toggle('drawer', open === undefined ? !body.classList.contains('drawer') : open);
  }

  // The screen is fitted once the program's first frame is on its way (web/zed_page.js): until
  // then the canvas is empty and shows nothing at whatever size, and fitting it sooner would
  // only lay the page out while the program starts.
  arrange();
  // A change of any of them lays the page out again. Not only at the window's resize event:
  // Firefox (ESR 153) fires it before its media query lists take the new size, and WebKitGTK
  // (2.50) lays a resized window out wrongly without these too.
  [coarse, narrow, portrait].forEach(function(query) {
    if (query.addEventListener) query.addEventListener('change', function() {
      window.dispatchEvent(new Event('resize'));
    });
  });
  watchResolution();

  return {fit: fit, screenSize: screenSize, compact: compact, showKeys: showKeys,
          toggleDrawer: toggleDrawer, keysShown: function() { return body.classList.contains('keybar'); }};
})();
