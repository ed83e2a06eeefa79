// Starts Memory Meadow in the page: checks that the browser can run it,
// fetches the program and the start-up media with a progress bar, then
// hands them to the program. Once the first screen stands still it fetches
// the rest of the media in the background and sets up the offline copy.
// Page options for tests and demos: ?arg=--autoplay&arg=perfect passes
// command-line options to the game.
'use strict';

(function () {
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var canvas = document.getElementById('canvas');

  function showProblem(text) {
    loading.hidden = true;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
  }

  function webGlAvailable() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('This browser cannot run Memory Meadow: it has no WebAssembly. ' +
      'A current Chrome, Edge, Firefox or Safari can.');
    return;
  }
  if (!webGlAvailable()) {
    showProblem('This browser cannot draw Memory Meadow: WebGL is switched off or missing. ' +
      'Switching on hardware acceleration in the browser\'s settings, or another browser, helps.');
    return;
  }

  // No long-press menu and no page gestures over the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // How far the game has come, for the loading screen, the tests and the
  // benchmark: times in ms since navigation; the last frame drawn.
  var times = { firstFrame: null, menuReady: null };
  var frames = { count: 0, idle: false, scene: '' };
  window.meadowTimes = times;
  window.meadowFrames = frames;
  var logLines = [];

  // Fetches with progress; `report` hears the bytes so far.
  function fetchBytes(url, report) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var got = 0;
      return (function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got);
            var at = 0;
            chunks.forEach(function (chunk) { all.set(chunk, at); at += chunk.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          report(got);
          return pump();
        });
      })();
    });
  }

  function pageArguments() {
    return new URLSearchParams(location.search).getAll('arg');
  }

  // Once the first screen stands still the rest of the media comes, and
  // the offline copy is made.
  var restFetched = false;
  function fetchTheRest() {
    if (restFetched) return;
    restFetched = true;
    Module.meadowPage.fetchTheRest();
    registerOfflineCopy();
  }

  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('memory-meadow: no offline copy:', error);
    });
  }

  fetch('parts.json').then(function (response) {
    if (!response.ok) throw new Error('parts.json: HTTP ' + response.status);
    return response.json();
  }).then(function (parts) {
    var start = parts.parts.start;
    // The program's size is not known before it comes; about this much.
    var expected = { wasm: 3e6, start: start.bytes };
    var got = { wasm: 0, start: 0 };
    function report(which) {
      return function (bytes) {
        got[which] = bytes;
        var total = expected.wasm + expected.start;
        bar.style.width = Math.min(100, 100 * (got.wasm + got.start) / total).toFixed(1) + '%';
      };
    }
    return Promise.all([
      fetchBytes('memory-meadow.wasm', report('wasm')),
      fetchBytes(start.file, report('start')),
    ]).then(function (loaded) {
      bar.style.width = '100%';
      window.Module = {
        canvas: canvas,
        arguments: pageArguments(),
        wasmBinary: loaded[0],
        meadowParts: parts,
        meadowStartPart: { name: 'start', data: loaded[1], files: start.files },
        logLines: logLines,
        print: function (text) { logLines.push(text); console.log(text); },
        printErr: function (text) { logLines.push(text); console.warn(text); },
        onGameStarted: function () { loading.hidden = true; },
        onFrameDrawn: function (idle, scene) {
          var now = performance.now();
          frames.count++;
          frames.idle = idle;
          frames.scene = scene;
          if (times.firstFrame === null) {
            times.firstFrame = now;
            // A game that plays itself never stands still.
            setTimeout(fetchTheRest, 5000);
          }
          if (idle && times.menuReady === null) {
            times.menuReady = now;
            fetchTheRest();
          }
        },
      };
      var script = document.createElement('script');
      script.src = 'memory-meadow.js';
      script.onerror = function () { showProblem('Memory Meadow could not be loaded. Please try again.'); };
      document.body.appendChild(script);
    });
  }).catch(function (error) {
    console.error('memory-meadow:', error);
    showProblem('Memory Meadow could not be loaded (' + error.message + '). ' +
      'Please check the connection and try again.');
  });
})();
