// The converter: zedconv's own code as a module of its own (zedconv.js, zedconv.wasm), loaded
// the first time the page makes or reads a PNG, so that the programs' start never waits for it.
// Each conversion answers {bytes, error, warning, note} as zedconv would say them.
'use strict';

var ZedConvert = (function() {
  var ASSETS = '@ZED_ASSETS@';  // the version the program's files are asked for by
  var loading = null;

  function load() {
    if (loading) return loading;
    loading = new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = 'zedconv.js?' + ASSETS;
      script.onload = function() {
        ZedConverter({locateFile: function(path) { return path + '?' + ASSETS; }}).then(resolve, reject);
      };
      script.onerror = function() { reject(new Error('zedconv.js did not arrive')); };
      document.head.appendChild(script);
    });
    loading.catch(function() { loading = null; });  // a later try may find the network
    return loading;
  }

  // direction 0: a picture file (or a clipboard file) to a PNG, each cell scale x scale pixels;
  // 1: a PNG to a picture file; 2: a PNG to a clipboard file.
  function run(direction, bytes, scale) {
    return load().then(function(m) {
      var input = m._malloc(Math.max(bytes.length, 1));
      m.HEAPU8.set(bytes, input);
      var ok = m._zed_conv_run(direction, input, bytes.length, scale || 0);
      m._free(input);
      var result = {error: m.UTF8ToString(m._zed_conv_error()), warning: m.UTF8ToString(m._zed_conv_warning()),
                    note: m.UTF8ToString(m._zed_conv_note()), bytes: null};
      if (ok) {
        var at = m._zed_conv_bytes();
        result.bytes = m.HEAPU8.slice(at, at + m._zed_conv_length());
      }
      return result;
    }, function(error) {
      return {error: 'the converter could not be loaded (' + error.message + ')', bytes: null};
    });
  }

  // Whether `bytes` start as a PNG does: such a file is read as an image, anything else as a
  // picture file, as zedconv decides.
  function isPng(bytes) {
    var sig = [137, 80, 78, 71, 13, 10, 26, 10];
    return bytes.length >= 8 && sig.every(function(b, i) { return bytes[i] === b; });
  }

  return {
    toPng: function(bytes, scale) { return run(0, bytes, scale || 1); },
    fromPng: function(bytes) { return run(1, bytes, 0); },
    blockFromPng: function(bytes) { return run(2, bytes, 0); },
    isPng: isPng,
    loaded: function() { return loading !== null; },
  };
})();
