// The page's side of the game, inside the program's own module (emcc
// --pre-js). Before main() runs it unpacks the start-up media that the
// loader fetched, and fills the progress folder from IndexedDB. Then it
// serves the game's few requests (src/platform/web/browser_page.cpp) and
// hands the game the page's events: the tab hidden or shown, media arrived,
// the family's photos chosen.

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
    if (partState[name] === 'here') return Promise.resolve(true);
    partState[name] = 'loading';
    var part = parts.parts[name];
    // True once the part is here, false when it could not be fetched.
    fetching[name] = fetch(part.file).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (data) {
      unpack({ name: name, data: data, files: part.files });
      delete fetching[name];
      return true;
    }).catch(function (error) {
      // Without the part the game goes on, naming each missing picture
      // once; the next scene that needs it asks again.
      console.error('memory-meadow: media part ' + name + ' could not be fetched:', error);
      delete partState[name];
      delete fetching[name];
      return false;
    });
    return fetching[name];
  }

  // A language's media comes only when the language is chosen.
  var languageParts = parts.languages || {};
  function isLanguagePart(name) {
    return Object.keys(languageParts).some(function (code) { return languageParts[code] === name; });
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

  // The family's photos. The file picker opens only within a press; each
  // chosen picture is decoded here (the browser reads JPEG and turns it the
  // way the camera was held), cropped to the square around its centre and
  // handed to the game as a PNG square, one after another. Nothing is sent
  // anywhere.
  var photosWanted = null;    // { game, side } until the picker opens
  var photoInput = null;

  function photoPicker() {
    if (photoInput) return photoInput;
    photoInput = document.createElement('input');
    photoInput.type = 'file';
    photoInput.accept = 'image/*';
    photoInput.multiple = true;
    photoInput.hidden = true;
    photoInput.id = 'photo-picker';
    photoInput.addEventListener('change', function () {
      var files = Array.prototype.slice.call(photoInput.files || []);
      photoInput.value = '';  // the same photo may be chosen again later
      addPhotos(photoInput.meadowAsk, files);
    });
    photoInput.addEventListener('cancel', function () { addPhotos(photoInput.meadowAsk, []); });
    document.body.appendChild(photoInput);
    return photoInput;
  }

  function openPhotoPicker() {
    var input = photoPicker();
    input.meadowAsk = photosWanted;
    photosWanted = null;
    input.click();
  }

  function handOver(game, bytes) {
    var room = Module._meadow_photo_room(game, bytes.length);
    if (room) HEAPU8.set(bytes, room);
  }

  function squareOf(file, side) {
    return createImageBitmap(file, { imageOrientation: 'from-image' }).then(function (bitmap) {
      var canvas = document.createElement('canvas');
      canvas.width = canvas.height = side;
      var context = canvas.getContext('2d');
      var crop = Math.min(bitmap.width, bitmap.height);
      // A photo is shown whole: what is see-through in it becomes white.
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, side, side);
      context.imageSmoothingQuality = 'high';
      context.drawImage(bitmap, (bitmap.width - crop) / 2, (bitmap.height - crop) / 2, crop, crop, 0, 0, side, side);
      bitmap.close();
      return new Promise(function (done, fail) {
        canvas.toBlob(function (blob) {
          if (blob) done(blob.arrayBuffer());
          else fail(new Error('its square could not be made'));
        }, 'image/png');
      });
    });
  }

  function addPhoto(ask, file) {
    var game = ask.game;
    // A file too large to look at is not even read.
    var room = Module._meadow_photo_room(game, Math.min(file.size, 0x7fffffff));
    var read = room ? file.arrayBuffer() : Promise.resolve(null);
    return read.then(function (data) {
      if (data) handOver(game, new Uint8Array(data));
      if (!ccall('meadow_photo_consider', 'number', ['number', 'string'], [game, file.name])) return;
      return squareOf(file, ask.side).then(function (png) {
        handOver(game, new Uint8Array(png));
        Module._meadow_photo_square(game);
      });
    }).catch(function (error) {
      ccall('meadow_photo_undecodable', null, ['number', 'string'],
        [game, String((error && error.message) || error || '')]);
    });
  }

  function addPhotos(ask, files) {
    if (!ask) return;
    files.reduce(function (before, file) {
      return before.then(function () { return addPhoto(ask, file); });
    }, Promise.resolve()).then(function () { Module._meadow_photos_finished(ask.game); });
  }

  // A touch press does not let a page open a window or a file picker (only
  // the lift does); either then opens as the same finger lifts.
  function openOnLift() {
    if (photosWanted !== null) openPhotoPicker();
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

    pickPhotos: function (handle, side) {
      photosWanted = { game: handle, side: side };
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      openPhotoPicker();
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
    // Every part not yet here, one after another, while the child plays;
    // the languages wait until one is chosen.
    fetchTheRest: function () {
      Object.keys(parts.parts).filter(function (name) { return !isLanguagePart(name); }).reduce(function (before, name) {
        return before.then(function () { return fetchPart(name); });
      }, Promise.resolve());
    },
    // Fetches the language's part into the media folder, then tells the
    // game with `ticket` whether it is there. English is the media folder's
    // own, and needs no part unless the site has one for it.
    fetchLanguage: function (handle, ticket, code) {
      var name = languageParts[code];
      var arrived = name ? fetchPart(name) : Promise.resolve(code === 'en');
      arrived.then(function (ready) { Module._meadow_language_pack_ready(handle, ticket, ready ? 1 : 0); });
    },
    // The languages the browser's user prefers, best first.
    preferredLocales: function () {
      var list = navigator.languages && navigator.languages.length ? navigator.languages
        : (navigator.language ? [navigator.language] : []);
      return Array.prototype.slice.call(list).join('\n');
    },
    partsHere: function () {
      return Object.keys(partState).filter(function (p) { return partState[p] === 'here'; });
    },

    gameStarted: function (handle) {
      game = handle;
      window.meadowState = function () { return JSON.parse(UTF8ToString(Module._meadow_state_json(game))); };
      // For the tests: a language's media asked for as the game asks.
      window.meadowFetchLanguage = function (code) {
        ccall('meadow_fetch_language_pack', null, ['number', 'string'], [game, code]);
      };
      if (Module.onGameStarted) Module.onGameStarted();
    },
    frameDrawn: function (idle, scene) {
      Module.meadowSound.frameDrawn(idle);
      if (Module.onFrameDrawn) Module.onFrameDrawn(idle, scene);
    },
  };
})();
