// The page's side of the game's sound (src/platform/web/web_audio_mixer.*),
// inside the program's own module (emcc --pre-js). The browser decodes each
// clip once and mixes every sound on its own audio thread, so nothing runs
// on the page's thread while the music loops.
//
// A running AudioContext costs the browser processor time for as long as it
// runs, sound or no sound, and the more the smaller its buffers. So the
// sound has two contexts, each running only while it has something to play:
// - the music's, with the largest buffers the browser gives (a looping tune
//   does not mind starting a fifth of a second late, and costs a quarter of
//   what it would with small buffers);
// - the effects', with small buffers so that a tap's click follows the
//   finger; it is suspended a moment after its last clip ends and resumed
//   (in a few ms) when the next one starts.
// A looping clip is music; everything else (clicks, spoken names) an effect.
// Each of the game's channels has a GainNode (its volume) in each context
// it has played in, and at most one AudioBufferSourceNode playing.
//
// Even the music's context costs a tablet's battery more than a still menu
// should: when nobody has pressed anything for a while (kQuietAfterSeconds)
// and nothing moves on the screen, the music fades out and its context is
// suspended. The next press fades it back in where it left off.
//
// Browsers start sound only after a gesture: every press resumes whatever
// should run. The game makes everything quiet while the tab is hidden
// (setRunning); a tab shown again counts as the child being back.
//
// What it keeps lives as long as the tab, as the page glue's state: the
// contexts, the decoded clips, the channels, and for the tests and the
// benchmark how many clips started, which, and how late the effects came.

Module.meadowSound = (function () {
  // A clip that does not loop and would start this much later than it was
  // asked for (its decode was slow) no longer belongs to the tap that asked.
  var kLateSeconds = 0.5;
  var kHeardKept = 50;
  // 8192 frames at 44.1 kHz, the largest buffers chromium gives.
  var kMusicLatencySeconds = 0.2;
  // Taps come in runs (a card, its match, the next card): the effects'
  // context stays running this long after its last clip, so that only the
  // first tap of a run waits for its resume.
  var kEffectsRestSeconds = 5;
  var kQuietAfterSeconds = 45;
  var kFadeOutSeconds = 2;
  var kFadeInSeconds = 0.5;
  // A clip started this soon after a press is that press's.
  var kPressOwnsSeconds = 0.1;

  var music = null;      // the music's AudioContext
  var musicLevel = null; // its GainNode for the quiet-down's fades
  var effects = null;    // the effects' AudioContext
  var owner = 0;         // the game's mixer, told of every decode
  var clips = [];        // clip id: its AudioBuffer once decoded and accepted
  var files = [];        // clip id: its file, for the tests' record
  var channels = {};     // channel id: { volume, gains, source, loop, waiting }
  var started = 0;
  var heard = [];        // the files of the latest clips started, oldest first
  var effectDelays = []; // ms from a press to its effect's sound and on the way, latest last

  var hidden = false;
  var quiet = 'no';      // 'no', 'fading' (out) or 'yes'
  var quietAfter = kQuietAfterSeconds;
  var lastActivity = performance.now();
  var lastPress = -Infinity;
  var quietTimer = null;
  var fadeTimer = null;
  var restTimer = null;

  var now = function () { return performance.now(); };

  // --- Which context runs.

  function anyPlaying(check) {
    return Object.keys(channels).some(function (id) { return check(channels[id]); });
  }
  function musicWanted() {
    return !hidden && quiet !== 'yes' &&
      anyPlaying(function (c) { return c.source && c.loop && c.volume > 0; });
  }
  function effectsWanted() {
    return !hidden && anyPlaying(function (c) { return (c.source && !c.loop) || (c.waiting && !c.waiting.loop); });
  }
  function run(context, wanted) {
    if (!context || context.state === 'closed') return;
    if (wanted && context.state !== 'running') {
      context.resume().catch(function () { /* the next press asks again */ });
    } else if (!wanted && context.state === 'running') {
      context.suspend();
    }
  }
  // Each context as it should be now; the effects' one rests first.
  function settle() {
    run(music, musicWanted());
    if (effectsWanted() || hidden) {
      clearTimeout(restTimer);
      restTimer = null;
      run(effects, effectsWanted());
    } else if (restTimer === null && effects && effects.state === 'running') {
      restTimer = setTimeout(function () {
        restTimer = null;
        run(effects, effectsWanted());
      }, kEffectsRestSeconds * 1000);
    }
  }

  // --- The quiet-down.

  function armQuiet() {
    if (quietTimer !== null || hidden || quiet !== 'no') return;
    var left = Math.max(0, quietAfter * 1000 - (now() - lastActivity));
    quietTimer = setTimeout(function () {
      quietTimer = null;
      if (now() - lastActivity >= quietAfter * 1000) quietDown();
      else armQuiet();
    }, left);
  }
  function quietDown() {
    if (!music || hidden) return;
    quiet = 'fading';
    var level = musicLevel.gain;
    level.cancelScheduledValues(music.currentTime);
    level.setValueAtTime(level.value, music.currentTime);
    level.linearRampToValueAtTime(0, music.currentTime + kFadeOutSeconds);
    fadeTimer = setTimeout(function () {
      fadeTimer = null;
      quiet = 'yes';
      settle();
    }, kFadeOutSeconds * 1000);
  }
  function wake() {
    clearTimeout(fadeTimer);
    fadeTimer = null;
    if (quiet !== 'no' && music) {
      var level = musicLevel.gain;
      level.cancelScheduledValues(music.currentTime);
      level.setValueAtTime(level.value, music.currentTime);
      level.linearRampToValueAtTime(1, music.currentTime + kFadeInSeconds);
    }
    quiet = 'no';
  }
  // A press, a moving frame or the tab shown: somebody is there.
  function activity() {
    lastActivity = now();
    if (quiet !== 'no') wake();
    armQuiet();
  }

  // Each of these lets the page start sound; the first two begin a press
  // (the game acts on them), which its effect's delay is counted from.
  function pressed(event) {
    if (event.type === 'pointerdown' || event.type === 'keydown') lastPress = event.timeStamp || now();
    activity();
    settle();
  }
  ['pointerdown', 'keydown', 'pointerup', 'touchend', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, pressed, true);
  });

  // --- Channels and clips.

  function contextFor(loop) { return loop ? music : effects; }

  function gainIn(channel, loop) {
    var key = loop ? 'music' : 'effects';
    if (!channel.gains[key]) {
      var gain = contextFor(loop).createGain();
      gain.gain.value = channel.volume;
      gain.connect(loop ? musicLevel : effects.destination);
      channel.gains[key] = gain;
    }
    return channel.gains[key];
  }

  function silence(channel) {
    channel.waiting = null;
    if (!channel.source) return;
    channel.source.onended = null;
    channel.source.stop();
    channel.source.disconnect();
    channel.source = null;
  }

  // How late an effect started by a press is heard: the press, the frame
  // that started it, the context's resume, its buffers and the output's.
  function noteDelay(context) {
    var pressAt = lastPress;
    var startedAt = now();
    if (startedAt - pressAt > kPressOwnsSeconds * 1000) return;
    var record = function () {
      var buffers = 1000 * ((context.baseLatency || 0) + (context.outputLatency || 0));
      var running = now();
      effectDelays.push({
        heard: running - pressAt + buffers, started: startedAt - pressAt, resumed: running - startedAt, buffers: buffers,
      });
      if (effectDelays.length > kHeardKept) effectDelays.shift();
    };
    if (context.state === 'running') record();
    else context.resume().then(record, function () { /* not heard */ });
  }

  function start(channel, clip, loop) {
    var context = contextFor(loop);
    var source = context.createBufferSource();
    source.buffer = clips[clip];
    source.loop = loop;
    source.connect(gainIn(channel, loop));
    source.onended = function () {
      if (channel.source !== source) return;
      source.disconnect();
      channel.source = null;
      settle();
    };
    source.start();
    channel.source = source;
    channel.loop = loop;
    started++;
    heard.push(files[clip]);
    if (heard.length > kHeardKept) heard.shift();
    if (!loop) noteDelay(context);
  }

  // Starts whatever was waiting for the clip and still may.
  function startWaiting(clip, accepted) {
    var t = now() / 1000;
    Object.keys(channels).forEach(function (id) {
      var channel = channels[id];
      var waiting = channel.waiting;
      if (!waiting || waiting.clip !== clip) return;
      channel.waiting = null;
      if (accepted && (waiting.loop || t - waiting.askedAt <= kLateSeconds)) start(channel, clip, waiting.loop);
    });
    settle();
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
      if (!effects) {
        try {
          effects = new Context({ latencyHint: 'interactive' });
          music = new Context({ latencyHint: kMusicLatencySeconds });
        } catch (e) {
          effects = null;
          music = null;
          return 0;
        }
        // A state the browser changed (a resume let through at last)
        // is put right again.
        music.onstatechange = settle;
        effects.onstatechange = settle;
        musicLevel = music.createGain();
        musicLevel.connect(music.destination);
        // Nothing plays yet: neither needs to run.
        music.suspend();
        effects.suspend();
      }
      owner = mixer;
      activity();
      return 1;
    },
    shut: function () {
      Object.keys(channels).forEach(function (id) { Module.meadowSound.closeChannel(Number(id)); });
      clips = [];
      files = [];
      owner = 0;
      settle();
    },

    openChannel: function (id) {
      channels[id] = { volume: 1, gains: {}, source: null, loop: false, waiting: null };
    },
    closeChannel: function (id) {
      var channel = channels[id];
      if (!channel) return;
      silence(channel);
      Object.keys(channel.gains).forEach(function (key) { channel.gains[key].disconnect(); });
      delete channels[id];
      settle();
    },

    // The browser decodes a copy of the file's bytes; the game hears back
    // whether it decoded, and to how long, and says whether it may play.
    // (An AudioBuffer plays in either context.)
    decode: function (clip, file, bytes) {
      files[clip] = file;
      var mine = owner;
      effects.decodeAudioData(bytes).then(function (buffer) {
        if (owner === mine) decoded(clip, buffer);
      }, function () {
        if (owner === mine) decoded(clip, null);
      });
    },

    // A start cuts off what the channel was playing, or was waiting to.
    play: function (id, clip, volume, loop) {
      var channel = channels[id];
      silence(channel);
      Module.meadowSound.setVolume(id, volume);
      // New music on a quiet screen is the game's doing, not the child's
      // absence: it is heard.
      if (loop) activity();
      if (clips[clip]) start(channel, clip, loop);
      else channel.waiting = { clip: clip, loop: loop, askedAt: now() / 1000 };
      settle();
    },
    stop: function (id) {
      silence(channels[id]);
      settle();
    },
    setVolume: function (id, volume) {
      var channel = channels[id];
      channel.volume = volume;
      Object.keys(channel.gains).forEach(function (key) { channel.gains[key].gain.value = volume; });
      settle();
    },
    // A clip waiting for its decode counts as playing, as it will start.
    isPlaying: function (id) {
      var channel = channels[id];
      return !!(channel.source || channel.waiting);
    },

    // Quiet while the tab is hidden, back when it shows (the game asks).
    setRunning: function (running) {
      if (!music) return;
      hidden = !running;
      clearTimeout(quietTimer);
      quietTimer = null;
      if (hidden) {
        // A fade cut short by hiding ends quiet.
        if (quiet === 'fading') {
          clearTimeout(fadeTimer);
          fadeTimer = null;
          quiet = 'yes';
        }
      } else {
        activity();
      }
      settle();
    },
    // Each frame the game draws: one that moves is not a still screen.
    frameDrawn: function (idle) {
      if (!idle) lastActivity = now();
    },

    // For the tests and the benchmark: the seconds of stillness before the
    // quiet-down (from now on).
    setQuietAfter: function (seconds) {
      quietAfter = seconds;
      clearTimeout(quietTimer);
      quietTimer = null;
      armQuiet();
    },
    // For the tests and the benchmark: whether sound runs (either context),
    // each context's state, the quiet-down's, how many clips started,
    // which, and how late each press's effect was heard (ms).
    report: function () {
      var state = !music ? 'none'
        : music.state === 'running' || effects.state === 'running' ? 'running' : music.state;
      return {
        state: state, music: music ? music.state : 'none', effects: effects ? effects.state : 'none',
        quiet: quiet, started: started, heard: heard.slice(), effectDelays: effectDelays.slice(),
      };
    },
  };
})();
