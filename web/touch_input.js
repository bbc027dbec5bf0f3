// Painting with a finger or a pen: the place touched on the canvas goes to the program as a
// place on its screen (the host turns it into mouse driver units that put the cursor on the cell
// under it), a touch held down is the left button, or the right one while the key bar's toggle
// says so. A mouse keeps the pointer lock unless the user chose to point with it too.
'use strict';

var ZedTouch = (function() {
  var canvas = document.getElementById('screen');
  var active = null;          // the pointer that paints now (one at a time)
  var rightButton = false;    // the key bar's toggle: a finger paints colour 0
  var mousePoints = false;    // the side panel's choice
  var lastWasTouch = false;   // the last input came from a finger or a pen

  function direct(e) {
    return e.pointerType === 'touch' || e.pointerType === 'pen' || mousePoints;
  }

  function buttonsOf(e) {
    if (e.pointerType === 'mouse') return (e.buttons & 1) | (e.buttons & 2);
    if (e.pointerType === 'pen' && (e.buttons & (2 | 32))) return 2;  // barrel button, eraser
    return rightButton ? 2 : 1;
  }

  // The place on the program's screen (1024 x 768, whatever the canvas's own pixels are) under a
  // point of the page.
  function screenPoint(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * 1024 / r.width);
    var y = Math.floor((e.clientY - r.top) * 768 / r.height);
    return {x: Math.min(Math.max(x, 0), 1023), y: Math.min(Math.max(y, 0), 767)};
  }

  function send(e, buttons) {
    if (!window.Module || !Module._zed_web_pointer) return;
    var p = screenPoint(e);
    Module._zed_web_pointer(p.x, p.y, buttons);
  }

  // A finger on the key bar counts as much as one on the screen.
  document.addEventListener('pointerdown', function(e) { lastWasTouch = e.pointerType !== 'mouse'; }, true);

  canvas.addEventListener('pointerdown', function(e) {
    if (!direct(e)) return;
    e.preventDefault();  // no mouse events made up from it, no focus change, no selection
    if (active !== null && active !== e.pointerId) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    send(e, buttonsOf(e));
  });

  canvas.addEventListener('pointermove', function(e) {
    if (!direct(e)) return;
    if (active === null) {
      // A pen or a pointing mouse over the screen moves the cursor without painting.
      if (e.pointerType !== 'touch') send(e, 0);
      return;
    }
    if (e.pointerId !== active) return;
    e.preventDefault();
    // Every place the finger passed, not only the last one of this frame.
    var all = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    if (!all.length) all = [e];
    all.forEach(function(c) { send(c, buttonsOf(e)); });
  });

  function lift(e) {
    if (e.pointerId !== active) return;
    active = null;
    send(e, e.pointerType === 'mouse' ? buttonsOf(e) : 0);
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  // A mouse that points keeps both buttons, so no menu either; a long press makes none.
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  // Older touch browsers scroll or zoom on touch events even with touch-action set.
  ['touchstart', 'touchmove'].forEach(function(type) {
    canvas.addEventListener(type, function(e) { e.preventDefault(); }, {passive: false});
  });
  document.addEventListener('keydown', function(e) { if (e.isTrusted) lastWasTouch = false; }, true);

  function setMousePoints(on) {
    mousePoints = on;
    if (window.Module && Module._zed_web_direct_pointing) Module._zed_web_direct_pointing(on ? 1 : 0);
  }

  return {
    setRightButton: function(on) { rightButton = on; },
    rightButton: function() { return rightButton; },
    setMousePoints: setMousePoints,
    lastWasTouch: function() { return lastWasTouch; },
  };
})();
