// The page's storage: the programs' folders kept in IndexedDB, one store per folder, through
// Emscripten's IDBFS. Every synchronisation goes through one queue, one at a time; a save waits
// for the storage to confirm it, and a refusal puts the folders back as the storage keeps them.
// A storage that does not answer (or is not there) never holds the page: after a few seconds the
// programs go on without it.
//
// Several pages of the site (tabs, windows) share the storage, each with its own folders in
// memory: a page keeps only what it changed itself (it never removes what another page added,
// nor puts back an older copy over another page's newer one), tells the others, and takes in
// what they changed.
'use strict';

var ZedStorage = (function() {
  var START_WAIT_MS = 3000;   // the programs start without the stored files after this
  var KEEP_WAIT_MS = 10000;   // a save waits this long for the storage's answer
  var DB_VERSION = 21;        // IDBFS's own
  var STORE = 'FILE_DATA';

  var state = 'closed';       // 'loading', 'ready' or 'unavailable'
  var why = '';               // why the storage is unavailable
  var opening = {};           // database name -> Promise of the open database
  var queue = [];             // {populate, callbacks}, waiting to run
  var running = null;         // the synchronisation under way
  var restoring = false;      // the folders are being put back from the storage
  // The storage's entries as this page last saw them: path -> time stamp (ms). What is not
  // here this page never had; what differs from it another page (or this one) changed.
  var known = {};
  var mode = 'exact';         // how the synchronisation under way goes: 'exact', 'merge', 'push'
  var others = null;          // the other pages of the site
  var onChange = null;        // told when another page's change was taken in

  function describe(err) {
    if (!err) return 'no reason given';
    if (typeof err === 'string') return err;
    if (err.name && err.name !== 'Error') return err.name + (err.message ? ' (' + err.message + ')' : '');
    return err.message || String(err);
  }

  // Calls `callback` once: with what `answer` gets, or with `late` after `ms`.
  function within(ms, callback, late) {
    var answered = false;
    var timer = setTimeout(function() { answer(late); }, ms);
    function answer(value) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      callback(value);
    }
    return answer;
  }

  // --- IndexedDB --------------------------------------------------------------------------
  function idb() {
    try {
      return window.indexedDB || null;
    } catch (e) {
      return null;  // a browser that forbids storage may throw on the mere look
    }
  }

  // Opens the database as IDBFS lays it out; begun as soon as the page loads, while the program
  // downloads.
  function openDatabase(name) {
    if (opening[name]) return opening[name];
    opening[name] = new Promise(function(resolve, reject) {
      var factory = idb();
      if (!factory) throw new Error('IndexedDB is not available in this browser');
      var req = factory.open(name, DB_VERSION);
      req.onupgradeneeded = function() {
        var db = req.result;
        var files = db.objectStoreNames.contains(STORE)
            ? req.transaction.objectStore(STORE) : db.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp')) {
          files.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      req.onsuccess = function() {
        var db = req.result;
        // Another page with a newer layout wants it: let it have it.
        db.onversionchange = function() { db.close(); };
        resolve(db);
      };
      req.onerror = function(e) {
        e.preventDefault();
        reject(req.error || new Error('IndexedDB refused to open ' + name));
      };
    });
    // A failed open may succeed on a later try.
    opening[name].catch(function() { delete opening[name]; });
    return opening[name];
  }

  // The in-memory files live in the WebAssembly memory, which exists only once the module is
  // instantiated; on a slow network the storage is read while the program still downloads, and
  // may answer first. Writing a kept file into the folder waits for the memory (in order, and
  // the sync's answer after them).
  var memoryWaiters = [];
  function afterMemory(work) {
    if (Module.HEAP8) return work();
    memoryWaiters.push(work);
  }
  function memoryReady() {
    var waiting = memoryWaiters;
    memoryWaiters = [];
    waiting.forEach(function(work) { work(); });
  }

  // IDBFS's own reconcile loses the errors of IndexedDB (and then never calls back): this one
  // reports every refusal, and applies nothing once the page has given up on the storage.
  function stamp(entries, key) { return entries[key] ? entries[key].timestamp.getTime() : undefined; }

  // What goes which way. Exact: the destination made the source's copy (the start, putting the
  // folders back after a refusal). Push (this page's folders to the storage): what this page
  // changed since it last saw the entry, and removed what it removed itself. Merge (the storage
  // to this page): what another page changed since, and removed what another page removed.
  function changes(src, dst) {
    var create = Object.keys(src.entries).filter(function(key) {
      var there = stamp(dst.entries, key), here = stamp(src.entries, key);
      if (there === here) return false;
      if (mode === 'exact') return true;
      // Changed (or made) on this side since last seen: an entry the other side changed or
      // removed meanwhile, and this one did not, is the other side's to give.
      return here !== known[key];
    }).sort();
    var remove = Object.keys(dst.entries).filter(function(key) {
      return !src.entries[key] && (mode === 'exact' || key in known);
    }).sort().reverse();
    return {create: create, remove: remove};
  }

  // After a synchronisation of `folder`: the entries both sides now hold alike are known as they
  // are (what only the storage holds, another page's, stays unknown until taken in). An exact
  // one forgets what was known of that folder alone: the folders are read at the same time, and
  // the one read last must not forget what the other has (a file removed from it after the start
  // would then stay in the storage, and be back at the next visit).
  function noteKnown(src, dst, done, folder) {
    if (mode === 'exact') {
      Object.keys(known).forEach(function(key) {
        if (key === folder || key.indexOf(folder + '/') === 0) delete known[key];
      });
    }
    Object.keys(src.entries).forEach(function(key) {
      var here = stamp(src.entries, key);
      if (here === stamp(dst.entries, key)) known[key] = here;
    });
    done.create.forEach(function(key) { known[key] = stamp(src.entries, key); });
    done.remove.forEach(function(key) { delete known[key]; });
  }

  function reconcile(src, dst, callback) {
    if (state === 'unavailable') return callback(new Error('the storage answered too late'));
    var IDBFS = FS.filesystems.IDBFS;
    var todo = changes(src, dst);
    var create = todo.create, remove = todo.remove;
    var db = src.type === 'remote' ? src.db : dst.db;
    var folder = db.name;  // IDBFS names a folder's database after the folder
    if (!create.length && !remove.length) {
      noteKnown(src, dst, todo, folder);
      return callback(null);
    }

    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      if (!err) noteKnown(src, dst, todo, folder);
      if (!err && dst.type === 'remote') tellOthers();
      if (dst.type === 'local') return afterMemory(function() { callback(err); });
      callback(err);
    }
    var transaction;
    try {
      transaction = db.transaction([STORE], 'readwrite');
    } catch (e) {
      return finish(e);
    }
    var store = transaction.objectStore(STORE);
    function fail(err) {
      finish(err || transaction.error || new Error('IndexedDB refused the change'));
      try { transaction.abort(); } catch (e) { /* already over */ }
    }
    function step(err) {
      // A write after the transaction was aborted: the abort itself says why.
      if (err && err.name === 'TransactionInactiveError') return;
      if (err) fail(err);
    }
    transaction.onerror = function(e) {
      e.preventDefault();
      fail(e.target && e.target.error);
    };
    transaction.onabort = function() { fail(transaction.error); };
    transaction.oncomplete = function() { finish(null); };

    create.forEach(function(path) {
      if (dst.type === 'local') {
        var req = store.get(path);
        req.onsuccess = function() {
          var entry = req.result;
          // Gone since the listing (another page of this site removed it): nothing to copy.
          if (!entry) return;
          afterMemory(function() { IDBFS.storeLocalEntry(path, entry, step); });
        };
      } else {
        IDBFS.loadLocalEntry(path, function(err, entry) {
          if (err) return step(err);
          try {
            store.put(entry, path);
          } catch (e) {
            step(e);
          }
        });
      }
    });
    remove.forEach(function(path) {
      if (dst.type === 'local') {
        afterMemory(function() { IDBFS.removeLocalEntry(path, step); });
      } else {
        try {
          store.delete(path);
        } catch (e) {
          step(e);
        }
      }
    });
  }

  function useOwnDatabaseCode() {
    var IDBFS = FS.filesystems.IDBFS;
    IDBFS.getDB = function(name, callback) {
      openDatabase(name).then(function(db) {
        if (state === 'unavailable') return callback(new Error('the storage answered too late'));
        callback(null, db);
      }, function(err) { callback(err); });
    };
    IDBFS.reconcile = reconcile;
  }

  // --- the other pages of the site ---------------------------------------------------------
  function tellOthers() {
    if (others) others.postMessage('changed');
  }

  function listenToOthers() {
    if (typeof BroadcastChannel === 'undefined') return;
    others = new BroadcastChannel('zedcells-storage');
    others.onmessage = function() { refresh(); };
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'visible') refresh();
    });
  }

  // Takes in what other pages changed, keeping what this page has not yet kept.
  function refresh() {
    if (state !== 'ready') return;
    enqueue(true, function(err) {
      if (!err && onChange) onChange();
    }, 'merge');
  }

  // --- the queue --------------------------------------------------------------------------
  // A request joins the last one waiting when it goes the same way: that one, once it runs,
  // takes everything changed up to then.
  function enqueue(populate, callback, how) {
    how = how || (populate ? 'exact' : 'push');
    var last = queue[queue.length - 1];
    if (last && last.populate === populate && last.mode === how) {
      last.callbacks.push(callback);
    } else {
      queue.push({populate: populate, mode: how, callbacks: [callback]});
    }
    next();
  }

  function next() {
    if (running || !queue.length) return;
    var op = running = queue.shift();
    restoring = op.populate;
    mode = op.mode;
    var ended = false;
    function done(err) {
      if (ended) return;
      ended = true;
      running = null;
      restoring = false;
      op.callbacks.forEach(function(callback) { callback(err || null); });
      next();
    }
    try {
      FS.syncfs(op.populate, done);
    } catch (e) {
      done(e);
    }
  }

  // --- what the page uses -----------------------------------------------------------------

  // Starts opening the stores, before the program has even arrived.
  function prepare(folders) {
    folders.forEach(function(folder) {
      try {
        openDatabase(folder).catch(function() {});
      } catch (e) { /* reported when the folders are read */ }
    });
  }

  // Mounts the folders, empty until read.
  function open(folders) {
    state = 'loading';
    useOwnDatabaseCode();
    listenToOthers();
    folders.forEach(function(folder) {
      FS.mkdir(folder);
      FS.mount(FS.filesystems.IDBFS, {}, folder);
    });
  }

  // Reads what the storage keeps into the folders. `settled(note)` is called once: note null
  // when the files are there, else a text saying why the programs run without.
  function read(settled) {
    var answer = within(START_WAIT_MS, function(err) {
      if (!err) {
        state = 'ready';
        return settled(null);
      }
      state = 'unavailable';
      why = err === 'late'
          ? 'the browser\'s storage did not answer within ' + START_WAIT_MS / 1000 + ' s'
          : 'the browser\'s storage cannot be used: ' + describe(err);
      settled(why);
    }, 'late');
    enqueue(true, answer);
  }

  // Asks the storage to keep the folders as they are now: `callback(null)` once it has, or
  // `callback(why)` when it refused (the folders are then put back as it keeps them) or is
  // not there.
  function keep(callback) {
    if (state === 'unavailable') {
      callback(why);
      return;
    }
    var answer = within(KEEP_WAIT_MS, callback,
                        'the browser\'s storage did not answer within ' + KEEP_WAIT_MS / 1000 + ' s');
    enqueue(false, function(err) {
      if (!err) return answer(null);
      var refusal = describe(err);
      enqueue(true, function() { answer(refusal); });
    });
  }

  // Puts the folders back as the storage keeps them (after a save something else refused).
  function restore(callback) {
    if (state !== 'ready') return callback();
    enqueue(true, function() { callback(); });
  }

  // Whether the browser keeps the storage for good (persistent storage), asked for once:
  // then(true or false), or then(null) where the browser cannot say.
  function persist(then) {
    var storage = navigator.storage;
    if (!storage || !storage.persist) return then(null);
    var asked = storage.persisted ? storage.persisted() : Promise.resolve(false);
    asked.then(function(already) { return already || storage.persist(); })
         .then(function(granted) { then(!!granted); }, function() { then(null); });
  }

  return {
    prepare: prepare,
    open: open,
    read: read,
    memoryReady: memoryReady,
    keep: keep,
    restore: restore,
    refresh: refresh,
    persist: persist,
    onChange: function(callback) { onChange = callback; },
    // Whether a synchronisation is under way or waiting.
    pending: function() { return running !== null || queue.length > 0; },
    // Whether the folders are being filled from the storage (not changed by a program).
    restoring: function() { return restoring && state !== 'unavailable'; },
    available: function() { return state === 'ready'; },
  };
})();
