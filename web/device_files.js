// Files on the device, where the browser lets the page at them (the File System Access API):
// Open… picks a picture and hands it to the program, which loads it as Load As loads a name;
// what the program then saves over it (R) goes back to that file, and a Save As of it asks
// where on the device the new file goes. The same for a picture the system opens with the
// installed page (its file handler, launchQueue) and one dropped on the page. Elsewhere the page
// keeps the pictures in the browser, as Upload does.
//
// A file from the device stands in the programs' folders at /device/N/NAME (N counts the files
// opened), linked to its handle; the disk holds what the link last wrote. A PNG is made a picture
// by the converter and kept in the browser, with zedconv's rules and words.
'use strict';

var ZedDevice = (function() {
  var DEVICE = '/device';
  var TYPES = [{description: 'ZEDcells pictures', accept: {'image/x-zedcells-picture': ['.zed', '.ZED']}},
               {description: 'PNG images', accept: {'image/png': ['.png']}}];
  var links = [];       // {path, handle, bytes: what the file on the device holds}
  var putInPlace = [];  // the paths the programs renamed a finished file onto since the last keep
  var shown = '';       // the path of the picture the editor works on, as its title names it
  var opened = 0;

  function canOpen() { return typeof window.showOpenFilePicker === 'function'; }

  // Called once the programs' folders exist.
  function start() {
    try { FS.mkdir(DEVICE); } catch (e) { /* there already */ }
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var result = rename.apply(FS, arguments);
      putInPlace.push(to);
      return result;
    };
  }

  function linkOf(path) {
    var upper = path.toUpperCase();
    return links.filter(function(l) { return l.path.toUpperCase() === upper; })[0] || null;
  }

  // The editor's title names its picture as it was given ("ZEDcells - /device/1/house.zed") or
  // as saved ("ZEDcells - NEW.ZED", in the pictures folder).
  function titled(title) {
    var name = title.replace(/^ZED\w+( - )?/, '');
    shown = !name ? '' : name.charAt(0) === '/' ? name : '/zed/' + name;
  }
  // What a title shows of it.
  function displayTitle(title) { return title.replace(/ - \/device\/\d+\//, ' - '); }

  // --- opening ----------------------------------------------------------------------------
  // A picture from a handle (Open…, the system, a drop): at /device/N/NAME for the program, a
  // PNG made a picture in the browser first.
  function openHandle(handle) {
    return new Promise(ZedPage.whenFilesReady).then(function() {
      return handle.getFile();
    }).then(function(file) {
      return file.arrayBuffer().then(function(buffer) {
        var bytes = new Uint8Array(buffer);
        if (ZedConvert.isPng(bytes)) return ZedPage.keepAndOpen([file]);
        var dir = DEVICE + '/' + (++opened);
        FS.mkdir(dir);
        var path = dir + '/' + file.name.replace(/[\\/\x00-\x1f]/g, '_');
        FS.writeFile(path, bytes);
        links.push({path: path, handle: handle, bytes: bytes});
        ZedPage.handToProgram(path);
      });
    }).catch(function(error) {
      ZedPage.say((handle.name || 'The file') + ' could not be read: ' + describe(error) + '.');
    });
  }

  function openPicker() {
    if (!canOpen()) return ZedPage.openUpload();
    window.showOpenFilePicker({types: TYPES, multiple: false}).then(function(handles) {
      return openHandle(handles[0]);
    }, function(error) {
      if (error.name !== 'AbortError') ZedPage.say('Open… failed: ' + describe(error) + '.');
    });
  }

  // A drop: the first item as Open… opens it (from the device where the browser says where it
  // lies), the others kept in the browser as Upload keeps them. The handles are asked for while
  // the drop's data is still there.
  function dropped(data) {
    var items = Array.prototype.slice.call(data.items || []).filter(function(i) { return i.kind === 'file'; });
    var files = Array.prototype.slice.call(data.files || []);
    if (!files.length) return;
    var handle = items[0] && items[0].getAsFileSystemHandle ? items[0].getAsFileSystemHandle() : null;
    var rest = files.slice(1);
    if (!handle) return ZedPage.keepAndOpen(files);
    handle.then(function(h) {
      if (h && h.kind === 'file') return openHandle(h);
      return ZedPage.keepAndOpen([files[0]]);
    }, function() { return ZedPage.keepAndOpen([files[0]]); });
    if (rest.length) ZedPage.keep(rest);
  }

  // The installed page opens the files the system hands it: the first, as Open… does.
  function listenToLaunches() {
    if (!('launchQueue' in window) || !window.launchQueue.setConsumer) return;
    window.launchQueue.setConsumer(function(params) {
      if (params.files && params.files.length) openHandle(params.files[0]);
    });
  }

  // --- saving -----------------------------------------------------------------------------
  function describe(error) {
    if (!error) return 'no reason given';
    return error.name && error.name !== 'Error' ? error.name + (error.message ? ' (' + error.message + ')' : '')
                                                 : error.message || String(error);
  }

  function writable(handle) {
    if (!handle.queryPermission) return Promise.resolve();
    return handle.queryPermission({mode: 'readwrite'}).then(function(state) {
      if (state === 'granted') return;
      return handle.requestPermission({mode: 'readwrite'}).then(function(now) {
        if (now !== 'granted') throw new DOMException('the browser was not allowed to write it', 'NotAllowedError');
      });
    });
  }

  function write(handle, bytes) {
    return writable(handle).then(function() { return handle.createWritable(); }).then(function(out) {
      return out.write(bytes).then(function() { return out.close(); });
    });
  }

  function ownName(path) { return path.replace(/^.*\//, ''); }

  // A save over a file from the device: its new bytes go back to it. Its backup stays in the
  // page, the page holding that file alone, not its folder.
  function writeBack(link) {
    var bytes = FS.readFile(link.path);
    return write(link.handle, bytes).then(function() {
      link.bytes = bytes;
      return 'Saved ' + ownName(link.path) + ' on the device; no backup was made there (the browser ' +
             'gives this page that file alone, not its folder).';
    }, function(error) {
      throw new Error('Could not save ' + ownName(link.path) + ' on the device: ' + describe(error));
    });
  }

  // A Save As of a picture from the device: the browser asks where the new file goes.
  function saveAs(path) {
    if (typeof window.showSaveFilePicker !== 'function') return Promise.resolve(null);
    var name = ownName(path);
    return window.showSaveFilePicker({suggestedName: name, types: TYPES.slice(0, 1)}).then(function(handle) {
      var bytes = FS.readFile(path);
      return write(handle, bytes).then(function() {
        links.push({path: path, handle: handle, bytes: bytes});
        return 'Saved ' + name + ' on the device as ' + handle.name + ', and in this browser.';
      });
    }).catch(function(error) {
      throw new Error('Could not save ' + name + ' on the device: ' +
                      (error && error.name === 'AbortError' ? 'no place was chosen' : describe(error)));
    });
  }

  // Before the browser's storage keeps the folders: what the programs put in place over a file
  // from the device goes back to it. `done(null, note)` when all went, `done(why)` when one did
  // not: the files from the device are then put back as the device holds them.
  function keep(done) {
    var targets = putInPlace.splice(0).filter(function(p, i, all) { return all.indexOf(p) === i; });
    var shownLink = shown ? linkOf(shown) : null;
    var work = [];
    targets.forEach(function(path) {
      var link = linkOf(path);
      if (link) {
        work.push(function() { return writeBack(link); });
      } else if (shownLink && path.indexOf('/zed/') === 0 && /\.zed$/i.test(path)) {
        work.push(function() { return saveAs(path); });
      }
    });
    var notes = [];
    work.reduce(function(chain, job) {
      return chain.then(function() { return job().then(function(n) { if (n) notes.push(n); }); });
    }, Promise.resolve()).then(function() {
      done(null, notes.join(' '));
    }, function(error) {
      putBack(targets);
      done(error.message);
    });
  }

  // The files from the device as it holds them, and nothing more beside them.
  function putBack(targets) {
    links.forEach(function(l) { FS.writeFile(l.path, l.bytes); });
    targets.forEach(function(path) {
      if (path.indexOf(DEVICE + '/') === 0 && !linkOf(path)) {
        try { FS.unlink(path); } catch (e) { /* gone already */ }
      }
    });
  }

  // --- sharing out ------------------------------------------------------------------------
  function canShare() { return typeof navigator.share === 'function'; }

  // The picture as NAME.ZED and as NAME.png where the browser shares both, else as much as it
  // shares of them.
  function share(name, bytes) {
    return ZedConvert.toPng(bytes, 1).then(function(png) {
      var stem = name.replace(/\.[^.]*$/, '');
      var zed = new File([bytes], name, {type: 'image/x-zedcells-picture'});
      var sets = [[zed]];
      if (png.bytes) sets.unshift([zed, new File([png.bytes], stem + '.png', {type: 'image/png'})]);
      if (png.bytes) sets.push([new File([png.bytes], stem + '.png', {type: 'image/png'})]);
      var files = sets.filter(function(set) {
        return !navigator.canShare || navigator.canShare({files: set});
      })[0];
      if (!files) throw new Error('this browser shares neither the picture nor its PNG');
      return navigator.share({files: files, title: name});
    }).catch(function(error) {
      if (error && error.name === 'AbortError') return;
      ZedPage.say(name + ' could not be shared: ' + describe(error) + '.');
    });
  }

  listenToLaunches();
  return {start: start, canOpen: canOpen, openPicker: openPicker, openHandle: openHandle,
          dropped: dropped, keep: keep, titled: titled, displayTitle: displayTitle,
          canShare: canShare, share: share, links: function() { return links.slice(); }};
})();
