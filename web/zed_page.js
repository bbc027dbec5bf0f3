// The page around the programs: starts them, fits the canvas, and shows the pictures folder
// (kept in IndexedDB by zed_storage.js) with download (as a picture or a PNG), share, upload and
// drag-and-drop, and the pictures the editor recovered; hands the running program the files
// opened from the device or shared to the page (device_files.js).
'use strict';

var ZedPage = (function() {
  var FOLDER = '/zed';
  var STATE = '/state';                 // the programs' XDG_STATE_HOME
  var RECOVERED = STATE + '/zedcells';  // where the editor keeps what it recovered at its end
  var MAX_UPLOAD = 64 * 1024 * 1024;    // bytes: no picture comes near it
  var STALL_MS = 15000;                 // a start still waiting after this says what it waits for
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
  var lastRun = {program: 0, args: []};
  var syncTimer = null;
  var started = false;     // a program has been started
  var runtimeReady = false, storageSettled = false;
  var afterFilesRead = [];  // what waits for the kept files to be read
  var startFailed = false;
  // When each step of the start was done, in ms from the start of the navigation.
  var startTimes = {page: performance.now()};
  function mark(step) { startTimes[step] = performance.now(); }

  function setStatus(text) { statusLine.textContent = text; }
  // A note for the user, in the panel and for a screen reader.
  function say(text) {
    setStatus(text);
    if (window.ZedSpoken) ZedSpoken.say(text);
  }

  // The side panel and the key bar are shown once the program's first frame is on the canvas,
  // or when the start takes longer than SHOW_PAGE_MS (a slow network: "Loading…" is seen).
  // Their fields are in the page only from then on (templates of class shown-later): the
  // browser looks over every field of a page once it is read, in the program's start otherwise.
  var SHOW_PAGE_MS = 500;
  var whenShownQueue = [];  // what waits for the page to be shown
  function showPage() {
    if (!document.body.classList.contains('starting')) return;
    document.querySelectorAll('template.shown-later').forEach(function(t) {
      t.replaceWith(t.content);
    });
    document.body.classList.remove('starting');
    whenShownQueue.splice(0).forEach(function(work) { work(); });
    loadLater();
  }
  // `work` runs once the page is shown (at once when it is).
  function whenShown(work) {
    if (document.body.classList.contains('starting')) whenShownQueue.push(work);
    else work();
  }
  setTimeout(showPage, SHOW_PAGE_MS);
  function firstFrameShown() { setTimeout(showPage, 0); }  // after that frame, not in it

  // The page's scripts that have no part in the program's first frame (zed_page_later.js:
  // touch, the key bar, zoom, the converter, the clipboard, the device's files) come once the
  // page is shown: compiling and running them had the program's start wait for them. The kept
  // files are read only after them, so the user's input reaches the program only once they are
  // there: whatever could need them starts with the user.
  var LATER = 'zed_page_later.js?@ZED_LATER@';  // its version: web/make_page.cmake
  var later = 'waiting';  // then 'loading', and 'there' or 'missing'
  var afterLater = [];    // what waits for them
  function loadLater() {
    if (later !== 'waiting') return;
    later = 'loading';
    var script = document.createElement('script');
    script.src = LATER;
    script.onload = function() { laterArrived('there'); };
    script.onerror = function() {
      failed('Part of the page could not be loaded: zed_page_later.js did not arrive ' +
             '(touch, the key bar, zoom, PNG files, the system clipboard and files on the device are missing).');
      laterArrived('missing');
    };
    document.body.appendChild(script);
  }
  function laterArrived(state) {
    later = state;
    if (state === 'there') {
      if (runtimeReady) ZedDevice.start();
      if (started) fitCanvas();  // zoom places the canvas from now on
      if (lastTitle) showTitle(lastTitle);
    }
    afterLater.splice(0).forEach(function(work) { work(); });
  }
  // `work` runs once they have arrived or are known missing (at once then).
  function whenLater(work) {
    if (later === 'there' || later === 'missing') work();
    else afterLater.push(work);
  }

  // What the side panel says about the storage: why the programs run without it (for as long
  // as the page is open), then what became of the last attempt to keep the files.
  var startNote = '';
  function storageNote(text) {
    var note = document.getElementById('storage-note');
    if (!note) {
      note = document.createElement('p');
      note.id = 'storage-note';
      statusLine.after(note);
    }
    note.textContent = [startNote, text].filter(Boolean).join(' ');
    note.hidden = !note.textContent;
  }

  // A start that cannot go on: said on the page, never a silent "Loading…".
  function failed(text) {
    startFailed = true;
    showPage();
    setStatus(text);
    statusLine.classList.add('failure');
  }

  // --- the canvas -------------------------------------------------------------------------
  function fitCanvas() {
    if (window.ZedLayout) return ZedLayout.fit(canvas);  // web/layout.js: every screen size
    var stage = canvas.parentElement;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.floor(stage.clientWidth * dpr), h = Math.floor(stage.clientHeight * dpr);
    var fit = Module._zed_web_fit ? Module._zed_web_fit(w, h) : 1024 * 65536 + 768;
    canvas.style.width = (Math.floor(fit / 65536) / dpr) + 'px';
    canvas.style.height = ((fit % 65536) / dpr) + 'px';
    if (Module._zed_web_canvas_size) Module._zed_web_canvas_size(Math.floor(fit / 65536), fit % 65536);
  }

  function describeMouse() {
    if (!running) return;
    setStatus(document.pointerLockElement === canvas
        ? running.name + ' has the mouse: Esc gives it back.'
        : running.name + ' is running: click the picture to give it the mouse.');
  }

  // --- programs ---------------------------------------------------------------------------
  // Runs a program with a command line (an array of texts), as `ZEDcells ARGS...` would.
  function run(program, args, title) {
    args = args || [];
    if (running) {
      // One program at a time: the running one is asked to end, as closing its window would.
      next = {program: program, args: args, title: title};
      Module._zed_web_close();
      return;
    }
    var info = PROGRAMS.filter(function(p) { return p.id === program; })[0];
    running = {name: info.name, program: program};
    lastRun = {program: program, args: args, title: title};
    ended.hidden = true;
    consoleText.textContent = '';
    // The program runs until it first waits, its first frame then on the way to the canvas;
    // the page's own changes come after, while that frame waits for the display. The keyboard
    // goes to the screen then too (a focus lays the page out), unless the program gave it to
    // the Type field meanwhile: no key can arrive while it runs.
    var focused = document.activeElement;
    var ran = Module.ccall('zed_web_run', 'number', ['number', 'string'],
                           [program, args.join('\n')], {async: true});
    if (document.activeElement === focused) canvas.focus();
    statusLine.classList.remove('failure');
    var shown = title || args[args.length - 1];
    showTitle(info.name + (shown ? ' - ' + shown : ''));
    describeMouse();
    ran.then(function(code) { finished(info, code); },
             function(error) { finished(info, null, error); });
  }

  function finished(info, code, error) {
    running = null;
    persistSoon(0);
    if (next) {
      var n = next;
      next = null;
      run(n.program, n.args, n.title);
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
  // The regular files in a folder (none when it is not there), sorted by name.
  function filesIn(folder) {
    var all;
    try {
      all = FS.readdir(folder);
    } catch (e) {
      return [];
    }
    return all.filter(function(n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(folder + '/' + n).mode);
    }).sort();
  }

  function names() { return filesIn(FOLDER); }

  function persistSoon(delayMs) {
    if (syncTimer !== null) clearTimeout(syncTimer);
    syncTimer = setTimeout(function() { syncTimer = null; persist(); }, delayMs);
  }

  function persist(then) {
    keepFiles(function(kept) {
      showFiles();
      if (then) then(kept);
    });
  }

  // Asks the storage to keep the folders; `done(true)` once it has. A refusal is said in the
  // side panel, and the folders are as the storage keeps them again.
  // What the programs put over a file from the device goes back to it first: a refusal there
  // fails the save as the storage's does, the folders as they were.
  function keepFiles(done) {
    var device = window.ZedDevice ? ZedDevice.keep : function(then) { then(null, null); };
    device(function(refused, note) {
      if (refused) {
        say(refused + '.');
        ZedStorage.restore(function() {
          showFiles();
          done(false);
        });
        return;
      }
      if (note) say(note);
      ZedStorage.keep(function(why) {
        if (why) {
          storageNote('Could not keep the pictures in this browser: ' + why);
        } else if (ZedStorage.available()) {
          storageNote('');
        }
        done(!why);
      });
    });
  }

  // Whatever the programs (or the page) change in the folders is kept in IndexedDB as soon as
  // the program waits again: a save's steps (a temporary, renames, a backup) go in one batch.
  // A save itself waits for its file to be kept (Module.zedKeepFiles). Closing what was only
  // read (a file, or a directory a name was looked up in) changes nothing.
  function watchFolder() {
    ['close', 'rename', 'unlink', 'truncate', 'ftruncate'].forEach(function(op) {
      var original = FS[op];
      FS[op] = function(stream) {
        var changes = op !== 'close' || !stream || (stream.flags & 3) !== 0;  // 3: O_ACCMODE
        var result = original.apply(FS, arguments);
        if (changes && !ZedStorage.restoring()) persistSoon(0);
        return result;
      };
    });
  }

  // The title names the picture the program works on (as the program says it, or the page).
  var lastTitle = '';
  function showTitle(title) {
    lastTitle = title;
    if (window.ZedDevice) ZedDevice.titled(title);
    document.title = window.ZedDevice ? ZedDevice.displayTitle(title) : title;
  }

  function download(path) {
    saveBytes(path.replace(/^.*\//, ''), FS.readFile(path), 'application/octet-stream');
  }

  // A picture as a PNG of the palette's colours, each cell the panel's scale of pixels wide.
  function downloadPng(path) {
    var name = path.replace(/^.*\//, '');
    var field = document.getElementById('png-scale');
    var scale = field ? parseInt(field.value, 10) || 1 : 1;
    ZedConvert.toPng(FS.readFile(path), scale).then(function(r) {
      if (!r.bytes) return say(name + ': ' + r.error);
      saveBytes(name.replace(/\.[^.]*$/, '') + '.png', r.bytes, 'image/png');
      say('Made ' + name.replace(/\.[^.]*$/, '') + '.png, ' + scale + ' x ' + scale + ' pixels a cell' +
          (r.warning ? '; warning: ' + r.warning : '') + '.');
    });
  }

  function saveBytes(name, bytes, type) {
    var blob = new Blob([bytes], {type: type});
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
    if (title) {
      b.title = title;
      b.setAttribute('aria-label', title);
    }
    b.addEventListener('click', action);
    return b;
  }

  function fileEntry(path, buttons) {
    var name = path.replace(/^.*\//, '');
    var li = document.createElement('li');
    li.dataset.name = name;
    var label = document.createElement('span');
    label.className = 'name';
    label.textContent = name;
    var size = document.createElement('span');
    size.className = 'size';
    size.textContent = FS.stat(path).size + ' bytes';
    var actions = document.createElement('div');
    actions.className = 'actions';
    buttons.forEach(function(b) { actions.appendChild(b); });
    actions.appendChild(button('Download', function() { download(path); }, 'Download ' + name));
    actions.appendChild(button('PNG', function() { downloadPng(path); }, 'Download ' + name + ' as a PNG'));
    if (window.ZedDevice && ZedDevice.canShare()) {
      actions.appendChild(button('Share', function() { ZedDevice.share(name, FS.readFile(path)); },
                                 'Share ' + name + ' and its PNG'));
    }
    actions.appendChild(button('Delete', function() {
      if (!confirm('Delete ' + name + ' from this browser?')) return;
      FS.unlink(path);
      showFiles();
    }));
    li.append(label, size, actions);
    return li;
  }

  // The list of recovered pictures, made the first time there is one to show.
  function recoveredList() {
    var list = document.getElementById('recovered');
    if (list) return list;
    var title = document.createElement('h2');
    title.id = 'recovered-title';
    title.textContent = 'Recovered pictures';
    var hint = document.createElement('p');
    hint.className = 'hint';
    hint.id = 'recovered-hint';
    hint.textContent = 'Kept by the editor when it ended with changes no save had written, ' +
                       'newest first. Edit opens one as an untitled picture.';
    list = document.createElement('ul');
    list.id = 'recovered';
    noFiles.after(title, hint, list);
    return list;
  }

  function showRecovered() {
    var recovered = filesIn(RECOVERED).map(function(n) {
      return {name: n, path: RECOVERED + '/' + n, mtime: FS.stat(RECOVERED + '/' + n).mtime.getTime()};
    }).sort(function(a, b) { return b.mtime - a.mtime || (a.name < b.name ? 1 : -1); });
    if (!recovered.length && !document.getElementById('recovered')) return;
    var list = recoveredList();
    list.textContent = '';
    var shown = recovered.length > 0;
    list.hidden = document.getElementById('recovered-title').hidden =
        document.getElementById('recovered-hint').hidden = !shown;
    recovered.forEach(function(r) {
      list.appendChild(fileEntry(r.path, [button('Edit', function() {
        run(0, ['--recover', r.path], r.name + ' (recovered)');
      }, 'Open it in ZEDcells as an untitled picture')]));
    });
  }

  function showFiles() {
    var list = names();
    fileList.textContent = '';
    noFiles.hidden = list.length > 0;
    list.forEach(function(name) {
      fileList.appendChild(fileEntry(FOLDER + '/' + name, [
        // After "--" a name is never taken for an option, whatever it is (a picture "--recover").
        button('Edit', function() { run(0, ['--', name]); }, 'Open ' + name + ' in ZEDcells'),
        button('View', function() { run(1, ['--', name]); }, 'Show ' + name + ' in ZEDshow'),
      ]));
    });
    showRecovered();
  }

  // A name from the user's machine as a name in the folder: no directories, and one file per
  // name whatever its letter case, as DOS names go.
  function folderName(name) {
    name = name.replace(/^.*[\\/]/, '').replace(/[\x00-\x1f]/g, '');
    if (name === '' || name === '.' || name === '..') return null;
    var same = names().filter(function(n) { return n.toUpperCase() === name.toUpperCase(); });
    return same.length ? same[0] : name;
  }

  // Puts files from the user's machine into the folder and says what was kept; a PNG becomes a
  // picture by the converter (zedconv's rules, its words in the note). `files` is taken as it is
  // now: the upload field empties its own list right after. A promise of the names written, in
  // the order of the files.
  function keep(fileList) {
    var files = Array.prototype.slice.call(fileList || []);
    if (!files.length) return Promise.resolve([]);
    // Reading the kept files replaces the folder's contents: what arrives before waits for them.
    if (!storageSettled) {
      return new Promise(function(resolve) {
        afterFilesRead.push(function() { keep(files).then(resolve); });
      });
    }
    var written = [], refused = [], notes = [];
    var reads = files.map(function(file) {
      if (file.size > MAX_UPLOAD) {
        // Refused before a byte is read: no picture is anywhere near this size.
        refused.push(file.name + ' is larger than 64 MiB');
        return Promise.resolve(null);
      }
      return file.arrayBuffer().then(function(buffer) {
        var bytes = new Uint8Array(buffer);
        if (!ZedConvert.isPng(bytes)) return {name: file.name, bytes: bytes};
        return ZedConvert.fromPng(bytes).then(function(r) {
          if (!r.bytes) {
            refused.push(file.name + ': ' + r.error);
            return null;
          }
          if (r.note) notes.push(file.name + ': note: ' + r.note);
          if (r.warning) notes.push(file.name + ': warning: ' + r.warning);
          return {name: file.name.replace(/\.[^.]*$/, '').toUpperCase() + '.ZED', bytes: r.bytes};
        });
      }, function(err) {
        refused.push(file.name + ' could not be read (' + err + ')');
        return null;
      });
    });
    return Promise.all(reads).then(function(got) {
      var names = got.map(function(g) {
        if (!g) return null;
        var name = folderName(g.name);
        if (!name) {
          refused.push('"' + g.name + '" is not a name for a file');
          return null;
        }
        FS.writeFile(FOLDER + '/' + name, g.bytes);
        written.push(name);
        return name;
      });
      showFiles();
      if (!written.length) {
        tell(0);
        return names;
      }
      return new Promise(function(resolve) {
        keepFiles(function(stored) {
          showFiles();
          tell(stored ? written.length : 0);
          resolve(names);
        });
      });
    });
    function tell(count) {
      var text = count === 1 ? 'Kept ' + written[0] + '.' : 'Kept ' + count + ' files.';
      if (refused.length) text += ' Not kept: ' + refused.join('; ') + '.';
      if (notes.length) text += ' ' + notes.join('; ') + '.';
      say(text);
    }
  }

  // Keeps the files as an upload does and opens the first in the program (as Open… does).
  function keepAndOpen(files) {
    return keep(files).then(function(names) {
      // By its name in the folder, the programs' own, as Load As names it.
      if (names[0]) handToProgram(names[0]);
    });
  }

  // The program running is handed the file at `path` (a name in the pictures folder, or a path:
  // it loads it as Load As loads a name, the viewer shows it); with none running the editor
  // starts on it.
  function handToProgram(path) {
    if (!runtimeReady || !storageSettled) {
      afterFilesRead.push(function() { handToProgram(path); });
      return;
    }
    if (running && !next) {
      Module.ccall('zed_web_hand_file', null, ['string'], [path]);
    } else {
      run(0, ['--', path], path.replace(/^.*\//, ''));
    }
    canvas.focus({preventScroll: true});  // the keys go to the picture opened
  }

  var openTheUpload = false;  // the next upload was asked for by Open…
  function openUpload() {
    openTheUpload = true;
    document.getElementById('upload').click();
  }

  function listen() {
    window.addEventListener('resize', fitCanvas);
    document.addEventListener('pointerlockchange', describeMouse);
    // A lock the browser refused is said, for the user to try again: Firefox (ESR 153) refuses
    // any while a question of its own is up, such as whether to keep the pictures for good.
    document.addEventListener('pointerlockerror', function() {
      if (running) {
        setStatus('The browser did not give ' + running.name + ' the mouse. If it asks a question ' +
                  'above the page, answer it, then click the picture again.');
      }
    });
    // The right button paints colour 0: no menu over the screen.
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // The program takes the press (no default action), so the keyboard focus is given here.
    canvas.addEventListener('pointerdown', function() { canvas.focus(); });
    document.getElementById('restart').addEventListener('click', function() {
      run(lastRun.program, lastRun.args, lastRun.title);
    });
    whenShown(function() {
      document.getElementById('new').addEventListener('click', function() { run(0, []); });
      document.getElementById('upload').addEventListener('change', function(e) {
        var files = Array.prototype.slice.call(e.target.files);
        if (openTheUpload) keepAndOpen(files);
        else keep(files);
        openTheUpload = false;
        e.target.value = '';
      });
      document.getElementById('open').addEventListener('click', function() {
        if (window.ZedDevice) ZedDevice.openPicker();
        else openUpload();  // the device's files not there yet: as Upload…, opening the first
      });
    });
    document.addEventListener('dragover', function(e) {
      e.preventDefault();
      drop.hidden = false;
    });
    document.addEventListener('dragleave', function(e) {
      if (!e.relatedTarget) drop.hidden = true;
    });
    // A drop is as Open… of the first file (the others are kept as an upload keeps them); one
    // before the device's files are there is as an upload that opens its first.
    document.addEventListener('drop', function(e) {
      e.preventDefault();
      drop.hidden = true;
      if (window.ZedDevice) ZedDevice.dropped(e.dataTransfer);
      else keepAndOpen(e.dataTransfer.files);
    });
    // Leaving the page keeps the latest changes: those still waiting, and no synchronisation
    // for nothing. WebKit (WebKitGTK 2.50) keeps a page it leaves in its back/forward cache,
    // stopped, and an IndexedDB transaction under way there holds the store against the next
    // page of the site for as long as the stopped one is kept: every save there would wait.
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState !== 'hidden' || syncTimer === null) return;
      clearTimeout(syncTimer);
      syncTimer = null;
      persist();
    });
  }

  // --- the start ----------------------------------------------------------------------------
  // The program downloads and compiles while the storage reads the kept files; it starts as
  // soon as it is there, its input held back until the files are read (or given up on).

  // The WebAssembly is compiled while it downloads, from the moment the page is parsed, while
  // the program's script still downloads and runs; the script then only instantiates it. A
  // server that sends it under another type than application/wasm only costs the compiling
  // after the download. It is asked for here alone, not announced by a preload in the head too:
  // WebKit (WebKitGTK 2.50) hands no preloaded response to fetch() and downloaded it twice.
  var WASM_URL = 'zedcells.wasm?@ZED_ASSETS@';  // the version: web/asset_version.cmake
  function compileWasm() {
    function fromBytes() {
      return fetch(WASM_URL, {credentials: 'same-origin'}).then(function(response) {
        if (!response.ok) throw new Error(WASM_URL + ': ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function(bytes) { return WebAssembly.compile(bytes); });
    }
    var compiled = typeof WebAssembly !== 'object'
        ? Promise.reject(new Error('this browser runs no WebAssembly'))
        : typeof WebAssembly.compileStreaming === 'function'
        ? WebAssembly.compileStreaming(fetch(WASM_URL, {credentials: 'same-origin'})).catch(fromBytes)
        : fromBytes();
    compiled.then(function() { mark('compiled'); }, function() {});  // its failure: below
    return compiled;
  }
  var compiling = compileWasm();

  function instantiate(imports, receive) {
    mark('script');
    var module = null;
    compiling.then(function(compiled) {
      module = compiled;
      return WebAssembly.instantiate(module, imports);
    }).then(function(instance) {
      mark('instantiated');
      receive(instance, module);
    }, function(error) { failed('The program could not be loaded: ' + error); });
  }

  // Called as soon as the program's script runs: the folders are mounted, and read once the
  // page is shown (the program's first frame is on the canvas) and its later scripts are there:
  // before that the reads only compete with them. The user's input is held back from the
  // program until they are read, so no command can open a file before the kept files are there.
  function openStorage() {
    if (typeof ZedStorage === 'undefined') return;  // said already: the page is not whole
    Module.zedHoldInput(true);
    ZedStorage.open([FOLDER, STATE]);
    whenLater(readStorage);
  }

  function readStorage() {
    ZedStorage.read(function(note) {
      mark('storage');
      if (note) {
        startNote = 'ZEDcells started without the pictures kept in this browser: ' + note +
                    '. What you save stays in the list until the page is closed: Download it.';
        storageNote('');
      }
      storageSettled = true;
      if (started) showFiles();
      Module.zedHoldInput(false);
      ZedStorage.onChange(showFiles);  // what another page of the site changed
      afterFilesRead.splice(0).forEach(function(then) { then(); });
      askToPersist();
      takeShared();
    });
  }

  // The browser may remove what a site keeps when it runs short of space, unless the site's
  // storage is persistent: asked for once the pictures are read, and said in the panel.
  function askToPersist() {
    ZedStorage.persist(function(granted) {
      var note = document.getElementById('persist-note');
      note.textContent = granted === true
          ? 'This browser keeps these pictures for good: it granted persistent storage.'
          : granted === false
          ? 'This browser may remove these pictures when it runs short of space: it did not grant ' +
            'persistent storage. Download the ones that matter.'
          : 'This browser cannot be asked to keep these pictures for good: Download the ones that matter.';
      note.hidden = false;
    });
  }

  // Files shared to the installed page (its share target): the service worker kept them in its
  // inbox and opened the page with ?shared. They join the pictures, the first opened.
  var INBOX = 'zed-inbox';
  // The order the files were shared in: the worker names each inbox/TIME-N and puts them all at
  // once, so that the cache lists them as their puts happened to end (in Firefox, now and then,
  // the PNG before the picture).
  function sharedOrder(a, b) {
    var x = /(\d+)-(\d+)$/.exec(a.url) || [0, 0, 0], y = /(\d+)-(\d+)$/.exec(b.url) || [0, 0, 0];
    return (x[1] - y[1]) || (x[2] - y[2]);
  }

  function takeShared() {
    if (!/[?&]shared\b/.test(location.search) || !window.caches) return;
    history.replaceState(null, '', location.pathname);
    caches.open(INBOX).then(function(cache) {
      return cache.keys().then(function(requests) {
        return Promise.all(requests.sort(sharedOrder).map(function(request) {
          return cache.match(request).then(function(response) {
            return response.blob().then(function(blob) {
              var name = decodeURIComponent(response.headers.get('X-Zed-Name') || 'SHARED.ZED');
              return cache.delete(request).then(function() { return new File([blob], name); });
            });
          });
        }));
      });
    }).then(function(files) {
      if (files.length) keepAndOpen(files);
    }, function(error) {
      say('The shared files could not be taken: ' + error + '.');
    });
  }

  function runtimeInitialized() {
    mark('runtime');
    runtimeReady = true;
    if (started || typeof ZedStorage === 'undefined') return;
    started = true;
    try {
      watchFolder();
      if (later === 'there') ZedDevice.start();  // else once it is there
      run(0, []);
      fitCanvas();
      listen();
      if (storageSettled) showFiles();
    } catch (e) {
      failed('The programs could not start: ' + e);
    }
  }

  // Whether the kept files have been read (or given up on).
  function filesReady() { return storageSettled; }
  // `work` runs once they are (at once when they are).
  function whenFilesReady(work) {
    if (runtimeReady && storageSettled) work();
    else afterFilesRead.push(work);
  }

  // Whatever keeps the start from going on is said on the page.
  function watchStart() {
    window.addEventListener('error', function(e) {
      if (!started) failed('The programs could not start: ' + (e.message || e.error));
    });
    // The program's script element (at the end of the page) that could not load: its error does
    // not rise to the window, but passes it on the way down.
    window.addEventListener('error', function(e) {
      if (e.target && e.target.id === 'program') {
        failed('The program could not be loaded: zedcells.js did not arrive.');
      }
    }, true);
    window.addEventListener('unhandledrejection', function(e) {
      if (!started) failed('The programs could not start: ' + e.reason);
    });
    setTimeout(function() {
      if (started || startFailed) return;
      setStatus('Still loading after ' + STALL_MS / 1000 + ' s: waiting for the program ' +
                '(zedcells.js, zedcells.wasm). Reloading the page may help.');
    }, STALL_MS);
    if (typeof ZedStorage === 'undefined') {
      failed('The page could not be loaded: zed_storage.js did not arrive.');
      return;
    }
    ZedStorage.prepare([FOLDER, STATE]);
  }

  // Whether a change to the folders is still on its way to IndexedDB.
  function syncPending() { return syncTimer !== null || ZedStorage.pending(); }

  watchStart();

  return {
    instantiate: instantiate, openStorage: openStorage, runtimeInitialized: runtimeInitialized,
    failed: failed, run: run, showFiles: showFiles, syncPending: syncPending,
    keepFiles: keepFiles, startTimes: startTimes, filesReady: filesReady,
    firstFrameShown: firstFrameShown, whenShown: whenShown,
    keep: keep, keepAndOpen: keepAndOpen, handToProgram: handToProgram, openUpload: openUpload,
    say: say, showTitle: showTitle, whenFilesReady: whenFilesReady,
  };
})();

var Module = {
  canvas: document.getElementById('screen'),
  instantiateWasm: function(imports, receive) {
    ZedPage.instantiate(imports, receive);
    return {};
  },
  preInit: [function() { ZedPage.openStorage(); }],
  onRuntimeInitialized: function() {
    if (window.ZedStorage) ZedStorage.memoryReady();  // a page without it says so elsewhere
    ZedPage.runtimeInitialized();
  },
  onAbort: function(what) { ZedPage.failed('The programs could not run here: ' + what); },
  // A program's file was written: it goes on once the storage has it (false: refused).
  zedKeepFiles: function(done) { ZedPage.keepFiles(done); },
  zedOnConsole: function(text) { document.getElementById('console').textContent += text; },
  zedOnGraphics: function() {},
  // The program names what it works on.
  zedOnTitle: function(title) { ZedPage.showTitle(title); },
  zedOnFirstFrame: function() { ZedPage.firstFrameShown(); },
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
};
