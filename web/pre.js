// The page's side of the game, inside the program's own module (emcc
// --pre-js). Before main() runs it unpacks the start-up media that the
// loader fetched, and fills the progress folder from IndexedDB. Then it
// serves the game's few requests (src/platform/web/browser_page.cpp) and
// hands the game the page's events: the tab hidden or shown, media arrived.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var page = Module.meadowPage;
  page.unpack(Module.meadowStartPart);
  delete Module.meadowStartPart;

  FS.mkdir('/progress');
  FS.mount(IDBFS, {}, '/progress');
  addRunDependency('meadow-progress');
  FS.syncfs(true, function (error) {
    if (error) console.error('memory-meadow: the saved progress could not be read from IndexedDB:', error);
    removeRunDependency('meadow-progress');
  });
});

Module.meadowPage = (function () {
  var game = 0;               // the running game, handed over at its start
  var flushing = false;       // a copy into IndexedDB is under way
  var flushAgain = false;     // and another save came meanwhile
  var flushes = 0;            // copies finished, for the tests
  var pendingAddress = null;  // a page to open once the finger lifts
  var parts = Module.meadowParts || { parts: {} };
  var partState = {};         // part name: 'loading' or 'here'

  function mkdirs(path) {
    var folders = path.split('/').slice(1, -1);
    var at = '';
    folders.forEach(function (name) {
      at += '/' + name;
      try { FS.mkdir(at); } catch (e) { /* there already */ }
    });
  }

  // A part is a run of files one after another, with its index beside it.
  function unpack(part) {
    if (!part) return;
    var bytes = new Uint8Array(part.data);
    part.files.forEach(function (entry) {
      mkdirs(entry[0]);
      FS.writeFile(entry[0], bytes.subarray(entry[1], entry[1] + entry[2]), { canOwn: true });
    });
    partState[part.name] = 'here';
  }

  var fetching = {};         // part name: its fetch, once begun

  function fetchPart(name) {
    if (fetching[name]) return fetching[name];
    if (partState[name] === 'here') return Promise.resolve();
    partState[name] = 'loading';
    var part = parts.parts[name];
    fetching[name] = fetch(part.file).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (data) {
      unpack({ name: name, data: data, files: part.files });
    }).catch(function (error) {
      // Without the part the game goes on, naming each missing picture
      // once; the next scene that needs it asks again.
      console.error('memory-meadow: media part ' + name + ' could not be fetched:', error);
      delete partState[name];
      delete fetching[name];
    });
    return fetching[name];
  }

  // The parts that hold any of these files.
  function partsHolding(files) {
    var wanted = {};
    files.forEach(function (file) { wanted[file] = true; });
    return Object.keys(parts.parts).filter(function (name) {
      return parts.parts[name].files.some(function (entry) { return wanted[entry[0]]; });
    });
  }

  function openNow(address) {
    var opened = window.open(address, '_blank');
    if (opened) opened.opener = null;
    return !!opened;
  }

  // A touch press does not let a page open a window (only the lift does);
  // the address then opens as the same finger lifts.
  function openOnLift() {
    if (pendingAddress === null) return;
    var address = pendingAddress;
    pendingAddress = null;
    openNow(address);
  }
  ['touchend', 'pointerup', 'mouseup', 'keyup'].forEach(function (type) {
    window.addEventListener(type, openOnLift, true);
  });

  function tellHidden(hidden) {
    if (game) Module._meadow_page_hidden(game, hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { tellHidden(document.hidden); });
  window.addEventListener('pagehide', function () { tellHidden(true); });
  window.addEventListener('pageshow', function () { if (!document.hidden) tellHidden(false); });

  return {
    unpack: unpack,

    flushProgress: function () {
      if (flushing) { flushAgain = true; return; }
      flushing = true;
      FS.syncfs(false, function (error) {
        flushing = false;
        if (error) console.error('memory-meadow: progress not copied to IndexedDB:', error);
        else flushes++;
        if (flushAgain) { flushAgain = false; Module.meadowPage.flushProgress(); }
      });
    },
    flushes: function () { return flushes; },

    openInNewTab: function (address) {
      if (navigator.userActivation && !navigator.userActivation.isActive) {
        pendingAddress = address;
        return 1;
      }
      return openNow(address) ? 1 : 0;
    },

    // The sound itself is web/sound.js's.
    setSoundRunning: function (running) { Module.meadowSound.setRunning(running); },

    // True when every part the scene needs is here: those its scene file
    // names, and those holding `files` (the chosen picture set). Otherwise
    // fetches them and tells the game once none is on its way any more.
    sceneMediaHere: function (handle, scene, files) {
      var wanted = (parts.scenes && parts.scenes[scene] || []).concat(
        partsHolding(files.map(function (f) { return f.replace(/\/(\.\/)+/g, '/'); })));
      var needed = wanted.filter(function (p) { return partState[p] !== 'here'; });
      if (!needed.length) return 1;
      Promise.all(needed.map(fetchPart)).then(function () { Module._meadow_media_arrived(handle); });
      return 0;
    },
    // Every part not yet here, one after another, while the child plays.
    fetchTheRest: function () {
      Object.keys(parts.parts).reduce(function (before, name) {
        return before.then(function () { return fetchPart(name); });
      }, Promise.resolve());
    },
    partsHere: function () {
      return Object.keys(partState).filter(function (p) { return partState[p] === 'here'; });
    },

    gameStarted: function (handle) {
      game = handle;
      window.meadowState = function () { return JSON.parse(UTF8ToString(Module._meadow_state_json(game))); };
      if (Module.onGameStarted) Module.onGameStarted();
    },
    frameDrawn: function (idle, scene) {
      Module.meadowSound.frameDrawn(idle);
      if (Module.onFrameDrawn) Module.onFrameDrawn(idle, scene);
    },
  };
})();
