// The browser side of WebAudioOutput: an AudioContext with one gain node per mixer group (sfx,
// music, menu_music, ui) into the destination, resumed on the first user gesture; the engine's
// mix of each group scheduled as buffers back to back; clip files decoded by the browser.
// window.velmoraAudio shows the context and the gains to tests.

var LibraryVelmoraAudio = {
  $VelmoraAudio: {
    context: null,
    gains: [],
    nextTime: 0,
    gesture: null,
  },

  velmora_audio_open__deps: ['$VelmoraAudio'],
  velmora_audio_open: function() {
    var A = VelmoraAudio;
    var Ctx = typeof window !== 'undefined' ? (window.AudioContext || window.webkitAudioContext) : null;
    if (!Ctx) return 0;
    try {
      A.context = new Ctx({latencyHint: 'interactive'});
    } catch (e) {
      return 0;
    }
    A.gains = [0, 1, 2, 3].map(function() {
      var g = A.context.createGain();
      g.connect(A.context.destination);
      return g;
    });
    // Browsers let a page make sound only after a gesture: the first one resumes the context.
    A.gesture = function() {
      if (A.context && A.context.state !== 'running') A.context.resume();
    };
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
      window.addEventListener(type, A.gesture, {capture: true, passive: true});
    });
    window.velmoraAudio = {
      state: function() { return A.context ? A.context.state : 'none'; },
      gains: function() {
        return {sfx: A.gains[0].gain.value, music: A.gains[1].gain.value, menu_music: A.gains[2].gain.value,
                ui: A.gains[3].gain.value};
      },
    };
    return 1;
  },

  velmora_audio_close__deps: ['$VelmoraAudio'],
  velmora_audio_close: function() {
    var A = VelmoraAudio;
    if (!A.context) return;
    ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
      window.removeEventListener(type, A.gesture, {capture: true});
    });
    A.context.close();
    A.context = null;
  },

  velmora_audio_running__deps: ['$VelmoraAudio'],
  velmora_audio_running: function() {
    var A = VelmoraAudio;
    return A.context && A.context.state === 'running' ? 1 : 0;
  },

  velmora_audio_rate__deps: ['$VelmoraAudio'],
  velmora_audio_rate: function() {
    return VelmoraAudio.context ? VelmoraAudio.context.sampleRate : 48000;
  },

  // How many frames keep the schedule `ahead` seconds in front of the context's clock; after a
  // stall (a hidden tab) the schedule starts again from now rather than catching up.
  velmora_audio_frames_wanted__deps: ['$VelmoraAudio'],
  velmora_audio_frames_wanted: function(ahead) {
    var A = VelmoraAudio;
    var now = A.context.currentTime;
    if (A.nextTime < now) A.nextTime = now + 0.01;
    var wanted = Math.floor((now + ahead - A.nextTime) * A.context.sampleRate);
    return wanted > 0 ? wanted : 0;
  },

  velmora_audio_set_gain__deps: ['$VelmoraAudio'],
  velmora_audio_set_gain: function(group, gain) {
    var g = VelmoraAudio.gains[group];
    if (g && g.gain.value !== gain) g.gain.value = gain;
  },

  velmora_audio_schedule__deps: ['$VelmoraAudio'],
  velmora_audio_schedule: function(group, ptr, frames, last) {
    var A = VelmoraAudio;
    var data = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + frames * 2);
    var silent = true;
    for (var i = 0; i < data.length; ++i) {
      if (data[i] !== 0) {
        silent = false;
        break;
      }
    }
    if (!silent) {
      var buffer = A.context.createBuffer(2, frames, A.context.sampleRate);
      var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      for (var f = 0; f < frames; ++f) {
        left[f] = data[2 * f];
        right[f] = data[2 * f + 1];
      }
      var node = A.context.createBufferSource();
      node.buffer = buffer;
      node.connect(A.gains[group]);
      node.start(A.nextTime);
    }
    if (last) A.nextTime += frames / A.context.sampleRate;
  },

  velmora_audio_decode__deps: ['$VelmoraAudio', 'malloc', 'free'],
  velmora_audio_decode: function(id, ptr, size) {
    var A = VelmoraAudio;
    var answer = function(channels, rate, samples, frames) {
      var mem = 0;
      if (samples) {
        mem = _malloc(samples.length * 4);
        HEAPF32.set(samples, mem >> 2);
      }
      Module['_velmora_web_audio_decoded'](id, channels, rate, mem, frames);
      if (mem) _free(mem);
    };
    if (!A.context) {
      answer(0, 0, null, 0);
      return;
    }
    var bytes = HEAPU8.slice(ptr, ptr + size).buffer;
    A.context.decodeAudioData(bytes).then(function(decoded) {
      var channels = decoded.numberOfChannels, frames = decoded.length;
      var interleaved = new Float32Array(frames * channels);
      for (var c = 0; c < channels; ++c) {
        var d = decoded.getChannelData(c);
        for (var f = 0; f < frames; ++f) interleaved[f * channels + c] = d[f];
      }
      answer(channels, decoded.sampleRate, interleaved, frames);
    }, function() {
      answer(0, 0, null, 0);
    });
  },
};

autoAddDeps(LibraryVelmoraAudio, '$VelmoraAudio');
mergeInto(LibraryManager.library, LibraryVelmoraAudio);
