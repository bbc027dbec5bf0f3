// Zooming the view of the screen on a touch screen: two fingers spread or pinch it (from the
// whole screen up to where the smallest cell the editor draws, 3 screen pixels, is 44 CSS pixels
// wide) and move it; a double tap with two fingers, or the Whole screen button, shows all of it
// again. Only the view changes: the program's screen, and what a finger paints (the cell under
// it, at any zoom), stay as they are. The layout (web/layout.js) places the canvas by this view.
'use strict';

var ZedZoom = (function() {
  var SMALLEST_CELL = 3;   // screen pixels: the cell of a 240 x 240 picture
  var FINGER = 44;         // CSS pixels a finger needs
  var view = {scale: 1, x: 512, y: 384};  // the zoom, and the screen point at the stage's centre
  var button = document.getElementById('whole-screen');

  function stage() { return document.getElementById('stage').getBoundingClientRect(); }

  // The largest zoom: a cell of SMALLEST_CELL screen pixels FINGER CSS pixels wide.
  function maxScale(baseCssWidth) {
    return Math.max(1, FINGER / SMALLEST_CELL / (baseCssWidth / 1024));
  }

  function changed() {
    button.hidden = view.scale <= 1;
    window.dispatchEvent(new Event('resize'));  // the layout places the canvas anew
  }

  // Where the canvas goes on a stage of w x h (any unit) for a screen shown at size x size.h
  // when not zoomed: its size and its top-left corner, the centre kept inside so that no edge
  // leaves a gap while the zoomed screen is larger than the stage.
  function place(w, h, size) {
    var zw = size.w * view.scale, zh = size.h * view.scale;
    function axis(extent, zoomed, point, full) {
      if (zoomed <= extent) return (extent - zoomed) / 2;
      var at = extent / 2 - point * zoomed / full;
      return Math.min(0, Math.max(extent - zoomed, at));
    }
    return {w: zw, h: zh, left: axis(w, zw, view.x, 1024), top: axis(h, zh, view.y, 768)};
  }

  // The screen point under a point of the page (CSS pixels).
  function screenPointAt(clientX, clientY) {
    var r = document.getElementById('screen').getBoundingClientRect();
    return {x: (clientX - r.left) * 1024 / r.width, y: (clientY - r.top) * 768 / r.height};
  }

  // A two-finger gesture: `start` the fingers' midpoint and distance when it began, `now` as
  // they are; the screen point that was under the midpoint stays under it.
  function gesture(start, now) {
    var base = document.getElementById('screen').getBoundingClientRect().width / view.scale;
    var scale = Math.min(maxScale(base), Math.max(1, start.scale * now.distance / start.distance));
    var s = stage();
    var cssPerScreenPixel = base * scale / 1024;
    view = {
      scale: scale,
      x: start.point.x - (now.x - (s.left + s.width / 2)) / cssPerScreenPixel,
      y: start.point.y - (now.y - (s.top + s.height / 2)) / cssPerScreenPixel,
    };
    changed();
  }

  function whole() {
    view = {scale: 1, x: 512, y: 384};
    changed();
  }

  button.addEventListener('click', whole);
  return {
    view: function() { return {scale: view.scale, x: view.x, y: view.y}; },
    place: place,
    screenPointAt: screenPointAt,
    gesture: gesture,
    whole: whole,
    maxScale: maxScale,
  };
})();
