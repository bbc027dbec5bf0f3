// The key bar: a button for each command of the editor's legend and for Undo, Redo, the system
// clipboard's Ctrl+V, Enter, Backspace and Esc, each sending the program the key a keyboard would (the same key event, so
// the same code), and a text field for the name and size fields that passes the device
// keyboard's typing on as keys. Made when the page around the screen is shown
// (ZedPage.whenShown): its buttons have no part in the program's start.
'use strict';

var ZedKeyBar = null;
ZedPage.whenShown(function() { ZedKeyBar = (function() {
  var canvas = document.getElementById('screen');
  var keys = document.getElementById('keys');
  var field = document.getElementById('type-field');

  // [label, name, key, code, ctrl, opens a field]: the legend's order, then the keys it lacks.
  var KEYS = [
    ['N', 'New Pichure', 'n', 'KeyN'], ['L', 'Load As', 'l', 'KeyL', false, true],
    ['S', 'Save As', 's', 'KeyS', false, true], ['R', 'Save', 'r', 'KeyR'],
    ['E', 'Exit', 'e', 'KeyE'], ['F', 'Format', 'f', 'KeyF', false, true],
    ['F1', 'Get Color', 'F1', 'F1'], ['F2', 'ReChangeCol', 'F2', 'F2'],
    ['F3', 'Line & Bar', 'F3', 'F3'], ['F4', 'Fill Bar', 'F4', 'F4'],
    ['F5', 'Paste', 'F5', 'F5'], ['F6', 'Paste 90', 'F6', 'F6'],
    ['F7', 'Paste 180', 'F7', 'F7'], ['F8', 'Paste 270', 'F8', 'F8'],
    ['F9', 'Cut Pichure', 'F9', 'F9'],
    ['-', 'Zoom (-)', '-', 'Minus'], ['+', 'Zoom (+)', '+', 'Equal'],
    ['Lk', 'CurSpeed(-)', 'ArrowLeft', 'ArrowLeft'], ['Rk', 'CurSpeed(+)', 'ArrowRight', 'ArrowRight'],
    ['Dk', 'Color (-1)', 'ArrowDown', 'ArrowDown'], ['Uk', 'Color (+1)', 'ArrowUp', 'ArrowUp'],
    ['PD', 'Color (-24)', 'PageDown', 'PageDown'], ['PU', 'Color (+24)', 'PageUp', 'PageUp'],
    ['Ctrl+Z', 'Undo', 'z', 'KeyZ', true], ['Ctrl+Y', 'Redo', 'y', 'KeyY', true],
    ['Ctrl+V', 'From clipboard', 'v', 'KeyV', true],
    ['\u21b5', 'Enter', 'Enter', 'Enter'], ['\u232b', 'Backspace', 'Backspace', 'Backspace'],
    ['Esc', 'Esc', 'Escape', 'Escape'],
  ];

  // A key as the keyboard gives it: the host reads the same event the browser sends for one.
  function press(key, code, ctrl) {
    var init = {key: key, code: code, ctrlKey: !!ctrl, bubbles: true, cancelable: true};
    canvas.dispatchEvent(new KeyboardEvent('keydown', init));
    canvas.dispatchEvent(new KeyboardEvent('keyup', init));
  }

  function add(label, name, action, title) {
    var b = document.createElement('button');
    b.type = 'button';
    var l = document.createElement('b');
    l.textContent = label;
    b.append(l, name);
    b.title = title || name;
    b.setAttribute('aria-label', name);
    // On the press, not the click: a quick tap is as fast as a key, and the focus stays put.
    b.addEventListener('pointerdown', function(e) { e.preventDefault(); });
    b.addEventListener('click', action);
    keys.appendChild(b);
    return b;
  }

  var sent = '';  // see the typing below

  KEYS.forEach(function(k) {
    var b = add(k[0], k[1], function() {
      // A field opens next: the device keyboard comes up with this tap (a phone shows it only
      // for a focus inside a user's gesture).
      if (k[5] && ZedLayout.compact()) field.focus();
      // The field shows what the program was sent: its Enter, Esc and Backspace too.
      if (k[2] === 'Enter' || k[2] === 'Escape') field.value = sent = '';
      if (k[2] === 'Backspace') field.value = sent = sent.slice(0, -1);
      press(k[2], k[3], k[4]);
    }, (k[4] ? 'Ctrl+' + k[2].toUpperCase() : k[0]) + ': ' + k[1]);
    b.dataset.key = k[2];
    if (k[4]) b.dataset.ctrl = '1';
  });

  var right = add('R\u25cf', 'Right button', function() {
    ZedTouch.setRightButton(!ZedTouch.rightButton());
    right.setAttribute('aria-pressed', String(ZedTouch.rightButton()));
  }, 'The finger paints with the right button (colour 0)');
  right.id = 'right-button';
  right.setAttribute('aria-pressed', 'false');
  var files = add('\u2630', 'Files', function() { ZedLayout.toggleDrawer(); }, 'Pictures and help');
  files.id = 'files-button';

  // --- typing through the device's keyboard ---------------------------------------------
  // What the field shows is what the program was sent since the last Enter: a change to it is
  // sent as Backspaces and characters, whichever way the keyboard made it (keys, a word at a
  // time, a correction).

  field.addEventListener('input', function() {
    var now = field.value;
    var same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) ++same;
    for (var i = sent.length; i > same; --i) press('Backspace', 'Backspace');
    Array.from(now.slice(same)).forEach(function(c) { press(c, ''); });
    sent = now;
  });

  field.addEventListener('keydown', function(e) {
    if (e.isComposing || e.key.length === 1 || e.key === 'Unidentified' || e.key === 'Process') return;
    if (e.key === 'Backspace' && field.value !== '') return;  // the field's change sends it
    e.preventDefault();
    if (e.key === 'Enter' || e.key === 'Escape') {
      field.value = sent = '';
    }
    press(e.key, e.code, e.ctrlKey);
  });

  // The program waits for a key (a field, the viewer): the field is where typing goes.
  function keyWait(on) {
    field.classList.toggle('waiting', on);
    if (on && ZedLayout.keysShown() && ZedTouch.lastWasTouch() && document.activeElement !== field) {
      field.focus({preventScroll: true});
    } else if (!on && document.activeElement === field) {
      field.value = sent = '';
      field.blur();  // the device keyboard goes away with the field
      canvas.focus({preventScroll: true});
    }
  }

  if (window.Module) {
    Module.zedOnKeyWait = keyWait;
    if (Module.zedKeyWaiting) keyWait(true);
  }

  var pointMouse = document.getElementById('point-mouse');
  pointMouse.addEventListener('change', function() { ZedTouch.setMousePoints(pointMouse.checked); });
  var showKeys = document.getElementById('show-keys');
  showKeys.checked = ZedLayout.keysShown();
  showKeys.addEventListener('change', function() { ZedLayout.showKeys(showKeys.checked); });
  document.getElementById('close-side').addEventListener('click', function() {
    ZedLayout.toggleDrawer(false);
  });
  // Choosing a picture in the drawer closes it.
  document.getElementById('side').addEventListener('click', function(e) {
    if (e.target.closest && e.target.closest('#files button, #new')) ZedLayout.toggleDrawer(false);
  });

  return {press: press, keys: KEYS, keyWait: keyWait};
})(); });
