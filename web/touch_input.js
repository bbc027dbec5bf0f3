// Painting with a finger or a pen: the place touched on the canvas goes to the program as a
// place on its screen (the host turns it into mouse driver units that put the cursor on the cell
// under it), a touch held down is the left button, or the right one while the key bar's toggle
// says so. A mouse keeps the pointer lock unless the user chose to point with it too.
//
// Two fingers zoom and move the view instead (web/zoom.js): a finger's touch goes to the program
// only once it is plain that no second finger follows it (HOLD_MS, or the finger lifted), then
// in full and in order; a second finger after that ends the stroke where the first one was.
'use strict';

var ZedTouch = (function() {
  var canvas = document.getElementById('screen');
  var active = null;          // the pointer that paints now (one at a time)
  var rightButton = false;    // the key bar's toggle: a finger paints colour 0
  var mousePoints = false;    // the side panel's choice
  var lastWasTouch = false;   // the last input came from a finger or a pen
  var HOLD_MS = 100;          // a second finger within this makes a gesture, not a stroke
  var DOUBLE_TAP_MS = 400;    // two two-finger taps within this show the whole screen
  var TAP_MS = 300, TAP_MOVE = 12;  // a two-finger tap: this short, the fingers this still (CSS px)
  var held = null;            // the first finger's places not yet sent: {timer, events}
  var fingers = {};           // the touches on the screen: pointerId -> {x, y}
  var gesture = null;         // two fingers at work: where they began
  var lastTwoFingerTap = -1e9;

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

  // --- the first finger: held back until it is plainly alone ------------------------------
  function hold(e, buttons) {
    held.events.push({point: screenPoint(e), buttons: buttons});
  }

  function release() {
    if (!held) return;
    clearTimeout(held.timer);
    var events = held.events;
    held = null;
    if (!window.Module || !Module._zed_web_pointer) return;
    events.forEach(function(ev) { Module._zed_web_pointer(ev.point.x, ev.point.y, ev.buttons); });
  }

  // --- two fingers ------------------------------------------------------------------------
  function twoFingers() {
    var ids = Object.keys(fingers);
    var a = fingers[ids[0]], b = fingers[ids[1]];
    return {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2, distance: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y))};
  }

  function startGesture() {
    if (held) {
      clearTimeout(held.timer);  // its touch never reaches the program
      held = null;
    } else if (active !== null && window.Module && Module._zed_web_pointer) {
      var last = fingers[active];
      var p = screenPoint({clientX: last.x, clientY: last.y});
      Module._zed_web_pointer(p.x, p.y, 0);  // the stroke ends where the finger was
    }
    active = null;
    var now = twoFingers();
    gesture = {x: now.x, y: now.y, distance: now.distance, scale: ZedZoom.view().scale,
               point: ZedZoom.screenPointAt(now.x, now.y), began: performance.now(), moved: 0};
  }

  function endGesture() {
    var tap = performance.now() - gesture.began < TAP_MS && gesture.moved < TAP_MOVE;
    gesture = null;
    if (!tap) return;
    if (performance.now() - lastTwoFingerTap < DOUBLE_TAP_MS) {
      lastTwoFingerTap = -1e9;
      ZedZoom.whole();
    } else {
      lastTwoFingerTap = performance.now();
    }
  }

  canvas.addEventListener('pointerdown', function(e) {
    if (!direct(e)) return;
    e.preventDefault();  // no mouse events made up from it, no focus change, no selection
    if (e.pointerType === 'touch') {
      fingers[e.pointerId] = {x: e.clientX, y: e.clientY};
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      var count = Object.keys(fingers).length;
      if (count === 2 && !gesture) return startGesture();
      if (count > 1 || gesture) return;  // a third finger, or one left over from a gesture
      active = e.pointerId;
      held = {events: [], timer: setTimeout(release, HOLD_MS)};
      hold(e, buttonsOf(e));
      return;
    }
    if (active !== null && active !== e.pointerId) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    send(e, buttonsOf(e));
  });

  canvas.addEventListener('pointermove', function(e) {
    if (!direct(e)) return;
    if (e.pointerType === 'touch' && fingers[e.pointerId]) {
      var was = fingers[e.pointerId];
      fingers[e.pointerId] = {x: e.clientX, y: e.clientY};
      if (gesture) {
        e.preventDefault();
        gesture.moved += Math.hypot(e.clientX - was.x, e.clientY - was.y);
        if (Object.keys(fingers).length >= 2) ZedZoom.gesture(gesture, twoFingers());
        return;
      }
      if (held && e.pointerId === active) {
        e.preventDefault();
        var moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        (moves.length ? moves : [e]).forEach(function(c) { hold(c, buttonsOf(e)); });
        return;
      }
    }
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
    if (e.pointerType === 'touch' && fingers[e.pointerId]) {
      delete fingers[e.pointerId];
      if (gesture) {
        if (!Object.keys(fingers).length) endGesture();
        return;
      }
    }
    if (e.pointerId !== active) return;
    if (held) {
      hold(e, 0);
      active = null;
      release();
      return;
    }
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
