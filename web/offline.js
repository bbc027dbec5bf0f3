// Installing the page and opening it without a network: the service worker keeps the site's
// files (web/service_worker.js.in). Pages served from a file:// URL or an insecure origin have
// no service worker and simply need the network.
'use strict';

var ZedOffline = (function() {
  var ready = null;
  function register() {
    ready = navigator.serviceWorker.register('service_worker.js').then(function(reg) {
      return reg;
    }, function(err) {
      console.warn('The page cannot be kept for offline use: ' + err);
      return null;
    });
  }
  // Once the page has loaded: on a first visit the worker's own downloads then do not compete
  // with the programs' start.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }
  return {registered: function() { return ready || Promise.resolve(null); }};
})();
