// The system clipboard for the editor's F9 and Ctrl+V. F9 puts the block it cut there three
// ways: as text in the clipboard file's text form (what any program can paste, and another
// ZEDcells take back byte for byte), as a PNG of one pixel a cell (through the converter), and
// as a web format of its own holding the clipboard file's bytes, colour indices and all. Ctrl+V
// hands the program what the clipboard holds: that format as it is, the text form, or an image
// made a block by the converter's nearest-colour rule; the program checks it and writes the
// clipboard file, or sounds its tone.
'use strict';

var ZedClipboard = (function() {
  var FORMAT = 'web application/x-zedcells-block';
  var TAG = 'ZEDcells block';
  var FILE = 1, TEXT = 2;  // the forms the program takes (zed_web_library.js)
  var pasted = null;       // what the paste event of the last Ctrl+V held
  var written = [];        // the formats each F9 put on the clipboard (for people and tests)

  // Ctrl+V lets the browser paste (the web host does not take the key from it): its event holds
  // the clipboard's text and images without asking the user for permission.
  document.addEventListener('paste', function(e) {
    var data = e.clipboardData;
    if (!data) return;
    var image = Array.prototype.filter.call(data.files || [], function(f) { return f.type === 'image/png'; })[0];
    pasted = {text: data.getData('text/plain') || '', image: image || null};
    e.preventDefault();
  });

  function note(text) {
    if (window.ZedSpoken) ZedSpoken.say(text);
  }

  // --- F9 ---------------------------------------------------------------------------------
  function offer(file, text) {
    if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === 'undefined') {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).then(function() { written.push(['text/plain']); }, failed);
      }
      return;
    }
    var png = ZedConvert.toPng(file, 1).then(function(r) {
      if (!r.bytes) throw new Error(r.error);
      return new Blob([r.bytes], {type: 'image/png'});
    });
    var all = {'text/plain': new Blob([text], {type: 'text/plain'}), 'image/png': png};
    var custom = !ClipboardItem.supports || ClipboardItem.supports(FORMAT);
    if (custom) all[FORMAT] = new Blob([file], {type: FORMAT.slice(4)});
    // Fewer formats where the browser refuses one: its own format, then the image, then text.
    var tries = [Object.keys(all), ['text/plain', 'image/png'], ['text/plain']];
    (function attempt(i) {
      var items = {};
      tries[i].forEach(function(type) { items[type] = all[type]; });
      navigator.clipboard.write([new ClipboardItem(items)]).then(function() {
        written.push(tries[i]);
      }, function(error) {
        if (i + 1 < tries.length) return attempt(i + 1);
        failed(error);
      });
    })(custom ? 0 : 1);
  }

  function failed(error) {
    note('The block is in the clipboard file, but the browser did not let it onto the system clipboard' +
         (error && error.name ? ' (' + error.name + ')' : '') + '.');
  }

  // --- Ctrl+V -----------------------------------------------------------------------------
  function bytesOf(blob) {
    return blob.arrayBuffer().then(function(b) { return new Uint8Array(b); });
  }
  function textAnswer(text) { return {form: TEXT, bytes: new TextEncoder().encode(text)}; }
  function imageAnswer(blob) {
    return bytesOf(blob).then(ZedConvert.blockFromPng).then(function(r) {
      if (r.bytes) return {form: FILE, bytes: r.bytes};
      note('The image on the clipboard is no block: ' + r.error + '.');
      return null;
    });
  }

  // The clipboard's text when it is a block's text form, else its image, else whatever text it
  // has (which the program then refuses).
  function answerFrom(text, image) {
    if (text && text.indexOf(TAG) !== -1) return Promise.resolve(textAnswer(text));
    if (image) return imageAnswer(image);
    if (text) return Promise.resolve(textAnswer(text));
    return Promise.resolve(null);
  }

  // What the asynchronous clipboard holds, its own format first.
  function readClipboard() {
    return navigator.clipboard.read().then(function(items) {
      var item = items[0];
      if (!item) return null;
      if (item.types.indexOf(FORMAT) !== -1) {
        return item.getType(FORMAT).then(bytesOf).then(function(b) { return {form: FILE, bytes: b}; });
      }
      var text = item.types.indexOf('text/plain') !== -1
          ? item.getType('text/plain').then(function(b) { return b.text(); }) : Promise.resolve('');
      return text.then(function(t) {
        var image = item.types.indexOf('image/png') !== -1 ? item.getType('image/png') : Promise.resolve(null);
        return image.then(function(img) { return answerFrom(t, img); });
      });
    });
  }

  function readPermitted() {
    if (!navigator.clipboard || !navigator.clipboard.read) return Promise.resolve(false);
    if (!navigator.permissions || !navigator.permissions.query) return Promise.resolve(false);
    return navigator.permissions.query({name: 'clipboard-read'}).then(function(p) {
      return p.state === 'granted';
    }, function() { return false; });
  }

  // The page's own format needs the asynchronous clipboard, which is read where the user has
  // allowed it; otherwise the paste event's text and image, and without one (a key bar's
  // Ctrl+V fires none) the asynchronous clipboard after all, which may ask the user first.
  function request(done) {
    setTimeout(function() {  // after the paste event that the key's own action fires
      var fromEvent = pasted;
      pasted = null;
      readPermitted().then(function(permitted) {
        if (permitted) return readClipboard();
        if (fromEvent) return answerFrom(fromEvent.text, fromEvent.image);
        if (navigator.clipboard && navigator.clipboard.read) return readClipboard();
        return null;
      }).then(function(answer) { done(answer || null); }, function(error) {
        note('The system clipboard could not be read' + (error && error.name ? ' (' + error.name + ')' : '') + '.');
        done(null);
      });
    }, 0);
  }

  if (window.Module) {
    Module.zedClipboardOffer = offer;
    Module.zedClipboardRequest = request;
  }
  return {written: function() { return written.slice(); }, FORMAT: FORMAT};
})();
