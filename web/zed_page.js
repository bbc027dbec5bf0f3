// The page around the programs: starts them, fits the canvas, and keeps the pictures folder
// (in IndexedDB) with download, upload and drag-and-drop.
'use strict';

var ZedPage = (function() {
  var FOLDER = '/zed';
  var PROGRAMS = [{name: 'ZEDcells', id: 0}, {name: 'ZEDshow', id: 1}];
  var canvas = document.getElementById('screen');
  var statusLine = document.getElementById('status');
  var ended = document.getElementById('ended');
  var endedText = document.getElementById('ended-text');
  var consoleText = document.getElementById('console');
  var fileList = document.getElementById('files');
  var noFiles = document.getElementById('no-files');
  var drop = document.getElementById('drop');

  var running = null;      // the program running now
  var next = null;         // the program to start once it has ended
  var lastRun = {program: 0, argument: ''};
  var syncing = false, syncAgain = false, syncTimer = null;

  function setStatus(text) { statusLine.textContent = text; }

  // --- the canvas -------------------------------------------------------------------------
  function fitCanvas() {
    if (window.ZedLayout) return ZedLayout.fit(canvas);  // web/layout.js: every screen size
    var stage = canvas.parentElement;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.floor(stage.clientWidth * dpr), h = Math.floor(stage.clientHeight * dpr);
    var fit = Module._zed_web_fit ? Module._zed_web_fit(w, h) : 1024 * 65536 + 768;
    canvas.style.width = (Math.floor(fit / 65536) / dpr) + 'px';
    canvas.style.height = ((fit % 65536) / dpr) + 'px';
  }

  function describeMouse() {
    if (!running) return;
    setStatus(document.pointerLockElement === canvas
        ? running.name + ' has the mouse: Esc gives it back.'
        : running.name + ' is running: click the picture to give it the mouse.');
  }

  // --- programs ---------------------------------------------------------------------------
  function run(program, argument) {
    if (running) {
      // One program at a time: the running one is asked to end, as closing its window would.
      next = {program: program, argument: argument};
      Module._zed_web_close();
      return;
    }
    var info = PROGRAMS.filter(function(p) { return p.id === program; })[0];
    running = {name: info.name, program: program};
    lastRun = {program: program, argument: argument};
    ended.hidden = true;
    consoleText.textContent = '';
    document.title = info.name + (argument ? ' - ' + argument : '');
    describeMouse();
    canvas.focus();
    Module.ccall('zed_web_run', 'number', ['number', 'string'], [program, argument], {async: true})
        .then(function(code) { finished(info, code); },
              function(error) { finished(info, null, error); });
  }

  function finished(info, code, error) {
    running = null;
    persistSoon(0);
    if (next) {
      var n = next;
      next = null;
      run(n.program, n.argument);
      return;
    }
    endedText.textContent = error
        ? info.name + ' stopped with an error: ' + error
        : info.name + ' has ended' + (code ? ' (exit code ' + code + ').' : '.');
    document.getElementById('restart').textContent = 'Start ' + info.name + ' again';
    ended.hidden = false;
    setStatus(info.name + ' has ended.');
    document.getElementById('restart').focus();
  }

  // --- the folder -------------------------------------------------------------------------
  function names() {
    return FS.readdir(FOLDER).filter(function(n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(FOLDER + '/' + n).mode);
    }).sort();
  }

  function persistSoon(delayMs) {
    if (syncTimer !== null) clearTimeout(syncTimer);
    syncTimer = setTimeout(function() { syncTimer = null; persist(); }, delayMs);
  }

  function persist() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) setStatus('Could not keep the pictures in this browser: ' + err);
      showFiles();
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  // Whatever the programs (or the page) change in the folder is kept in IndexedDB as soon as the
  // program waits again: a save's steps (a temporary, renames, a backup) go in one batch.
  function watchFolder() {
    ['close', 'rename', 'unlink', 'truncate', 'ftruncate'].forEach(function(op) {
      var original = FS[op];
      FS[op] = function() {
        var result = original.apply(FS, arguments);
        persistSoon(0);
        return result;
      };
    });
  }

  function download(name) {
    var blob = new Blob([FS.readFile(FOLDER + '/' + name)], {type: 'application/octet-stream'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  }

  function button(text, action, title) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    if (title) b.title = title;
    b.addEventListener('click', action);
    return b;
  }

  function showFiles() {
    var list = names();
    fileList.textContent = '';
    noFiles.hidden = list.length > 0;
    list.forEach(function(name) {
      var li = document.createElement('li');
      li.dataset.name = name;
      var label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = FS.stat(FOLDER + '/' + name).size + ' bytes';
      var actions = document.createElement('div');
      actions.className = 'actions';
      actions.appendChild(button('Edit', function() { run(0, name); }, 'Open it in ZEDcells'));
      actions.appendChild(button('View', function() { run(1, name); }, 'Show it in ZEDshow'));
      actions.appendChild(button('Download', function() { download(name); }));
      actions.appendChild(button('Delete', function() {
        if (!confirm('Delete ' + name + ' from this browser?')) return;
        FS.unlink(FOLDER + '/' + name);
        showFiles();
      }));
      li.append(label, size, actions);
      fileList.appendChild(li);
    });
  }

  // A name from the user's machine as a name in the folder: no directories, and one file per
  // name whatever its letter case, as DOS names go.
  function folderName(name) {
    name = name.replace(/^.*[\\/]/, '').replace(/[\x00-\x1f]/g, '');
    if (name === '' || name === '.' || name === '..') return null;
    var same = names().filter(function(n) { return n.toUpperCase() === name.toUpperCase(); });
    return same.length ? same[0] : name;
  }

  function keep(files) {
    var left = files.length;
    if (!left) return;
    Array.prototype.forEach.call(files, function(file) {
      file.arrayBuffer().then(function(bytes) {
        var name = folderName(file.name);
        if (name) FS.writeFile(FOLDER + '/' + name, new Uint8Array(bytes));
        if (--left === 0) {
          showFiles();
          persistSoon(0);
          setStatus(files.length === 1 ? 'Kept ' + name + '.' : 'Kept ' + files.length + ' files.');
        }
      });
    });
  }

  function listen() {
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('pointerlockchange', describeMouse);
    // The right button paints colour 0: no menu over the screen.
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // The program takes the press (no default action), so the keyboard focus is given here.
    canvas.addEventListener('pointerdown', function() { canvas.focus(); });
    document.getElementById('restart').addEventListener('click', function() {
      run(lastRun.program, lastRun.argument);
    });
    document.getElementById('new').addEventListener('click', function() { run(0, ''); });
    document.getElementById('upload').addEventListener('change', function(e) {
      keep(e.target.files);
      e.target.value = '';
    });
    document.addEventListener('dragover', function(e) {
      e.preventDefault();
      drop.hidden = false;
    });
    document.addEventListener('dragleave', function(e) {
      if (!e.relatedTarget) drop.hidden = true;
    });
    document.addEventListener('drop', function(e) {
      e.preventDefault();
      drop.hidden = true;
      keep(e.dataTransfer.files);
    });
    // Leaving the page keeps the latest changes.
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') persist();
    });
  }

  function start() {
    fitCanvas();
    listen();
    FS.mkdir(FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
    FS.syncfs(true, function(err) {
      if (err) setStatus('The pictures kept in this browser could not be read: ' + err);
      watchFolder();
      showFiles();
      run(0, '');
    });
  }

  // Whether a change to the folder is still on its way to IndexedDB.
  function syncPending() { return syncing || syncAgain || syncTimer !== null; }

  return {start: start, run: run, showFiles: showFiles, syncPending: syncPending};
})();

var Module = {
  canvas: document.getElementById('screen'),
  onRuntimeInitialized: function() { ZedPage.start(); },
  onAbort: function(what) {
    document.getElementById('status').textContent = 'The programs could not run here: ' + what;
  },
  zedOnConsole: function(text) { document.getElementById('console').textContent += text; },
  zedOnGraphics: function() {},
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
};
