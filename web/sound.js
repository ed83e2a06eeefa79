// The page's side of the game's sound (src/platform/web/web_audio_mixer.*),
// inside the program's own module (emcc --pre-js). One AudioContext for the
// tab: the browser decodes each clip once and mixes every sound on its own
// audio thread, so nothing runs on the page's thread while the music loops.
// Each of the game's channels is a GainNode (its volume) with at most one
// AudioBufferSourceNode playing into it.
//
// What it keeps lives as long as the tab, as the page glue's state: the
// context, the decoded clips, the channels, and for the tests how many
// clips started and which.
//
// Browsers start sound only after a gesture: the context, made when the
// game starts, is resumed on every press until it runs. The game suspends
// it while the tab is hidden (setRunning).

Module.meadowSound = (function () {
  // A clip that does not loop and would start this much later than it was
  // asked for (its decode was slow) no longer belongs to the tap that asked.
  var kLateSeconds = 0.5;
  var kHeardKept = 50;

  var context = null;
  var owner = 0;       // the game's mixer, told of every decode
  var clips = [];      // clip id: its AudioBuffer once decoded and accepted
  var files = [];      // clip id: its file, for the tests' record
  var channels = {};   // channel id: { gain, source, waiting }
  var started = 0;
  var heard = [];      // the files of the latest clips started, oldest first

  function resume() {
    if (context && context.state !== 'running' && context.state !== 'closed' && !document.hidden) {
      context.resume().catch(function () { /* the next press asks again */ });
    }
  }
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, true);
  });

  function silence(channel) {
    channel.waiting = null;
    if (!channel.source) return;
    channel.source.onended = null;
    channel.source.stop();
    channel.source.disconnect();
    channel.source = null;
  }

  function start(channel, clip, loop) {
    var source = context.createBufferSource();
    source.buffer = clips[clip];
    source.loop = loop;
    source.connect(channel.gain);
    source.onended = function () {
      if (channel.source !== source) return;
      source.disconnect();
      channel.source = null;
    };
    source.start();
    channel.source = source;
    started++;
    heard.push(files[clip]);
    if (heard.length > kHeardKept) heard.shift();
  }

  // Starts whatever was waiting for the clip and still may.
  function startWaiting(clip, accepted) {
    var now = performance.now() / 1000;
    Object.keys(channels).forEach(function (id) {
      var channel = channels[id];
      var waiting = channel.waiting;
      if (!waiting || waiting.clip !== clip) return;
      channel.waiting = null;
      if (accepted && (waiting.loop || now - waiting.askedAt <= kLateSeconds)) start(channel, clip, waiting.loop);
    });
  }

  function decoded(clip, buffer) {
    var accepted = owner !== 0 && Module._meadow_clip_decoded(owner, clip, buffer ? buffer.duration : -1) === 1;
    if (accepted) clips[clip] = buffer;
    startWaiting(clip, accepted);
  }

  return {
    // 1 when the page's sound is the caller's now, 0 when the browser has
    // no Web Audio, -1 when another mixer holds it.
    open: function (mixer) {
      if (owner) return -1;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 0;
      if (!context) {
        try { context = new Context(); } catch (e) { return 0; }
      }
      owner = mixer;
      resume();
      return 1;
    },
    shut: function () {
      Object.keys(channels).forEach(function (id) { Module.meadowSound.closeChannel(Number(id)); });
      clips = [];
      files = [];
      owner = 0;
    },

    openChannel: function (id) {
      var gain = context.createGain();
      gain.connect(context.destination);
      channels[id] = { gain: gain, source: null, waiting: null };
    },
    closeChannel: function (id) {
      var channel = channels[id];
      if (!channel) return;
      silence(channel);
      channel.gain.disconnect();
      delete channels[id];
    },

    // The browser decodes a copy of the file's bytes; the game hears back
    // whether it decoded, and to how long, and says whether it may play.
    decode: function (clip, file, bytes) {
      files[clip] = file;
      var mine = owner;
      context.decodeAudioData(bytes).then(function (buffer) {
        if (owner === mine) decoded(clip, buffer);
      }, function () {
        if (owner === mine) decoded(clip, null);
      });
    },

    // A start cuts off what the channel was playing, or was waiting to.
    play: function (id, clip, volume, loop) {
      var channel = channels[id];
      silence(channel);
      channel.gain.gain.value = volume;
      if (clips[clip]) start(channel, clip, loop);
      else channel.waiting = { clip: clip, loop: loop, askedAt: performance.now() / 1000 };
    },
    stop: function (id) { silence(channels[id]); },
    setVolume: function (id, volume) { channels[id].gain.gain.value = volume; },
    // A clip waiting for its decode counts as playing, as it will start.
    isPlaying: function (id) {
      var channel = channels[id];
      return !!(channel.source || channel.waiting);
    },

    // Quiet while the tab is hidden, back when it shows (the game asks).
    setRunning: function (running) {
      if (!context) return;
      if (running) resume();
      else if (context.state === 'running') context.suspend();
    },

    // For the tests: whether sound runs, how many clips started, which.
    report: function () {
      return { state: context ? context.state : 'none', started: started, heard: heard.slice() };
    },
  };
})();
