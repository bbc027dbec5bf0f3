// What a screen reader follows: the programs' words (the cursor cell when the pointer rests,
// the current colour, each command as it begins and ends, every failure tone) in a polite live
// region beside the screen, which they never draw on. The page's own notes go there too.
'use strict';

var ZedSpoken = (function() {
  var region = document.getElementById('spoken');
  var REST_MS = 500;   // a cursor cell is said once the pointer has rested this long on it
  var KEPT = 4;        // lines left in the region: a reader reads what is added
  var CURSOR_CELL = 0;
  var restTimer = null;
  var said = [];       // everything said, in order (for people and tests)

  function say(text) {
    said.push(text);
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    while (region.childNodes.length > KEPT) region.removeChild(region.firstChild);
  }

  // kind: 0 the cursor cell, 1 the current colour, 2 a command, 3 a failure tone.
  function announce(kind, text) {
    if (kind !== CURSOR_CELL) return say(text);
    if (restTimer !== null) clearTimeout(restTimer);
    restTimer = setTimeout(function() { restTimer = null; say(text); }, REST_MS);
  }

  if (window.Module) Module.zedOnAnnounce = announce;
  return {say: say, said: function() { return said.slice(); }};
})();
