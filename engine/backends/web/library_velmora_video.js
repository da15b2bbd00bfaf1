// The browser side of WebVideoStream: one <video> element per open film, kept off the page and
// drawn into the canvas as a texture (VelmoraGfx.textures), its sound routed into the mixer
// group's gain node of library_velmora_audio.js (a MediaElementSource), or, without an audio
// context, its volume set to the group's level. The frame count and rate come from the
// streaming folder's manifest.json (a browser does not tell them); a film the manifest does not
// list counts 25 frames a second. Browsers play sound only after a gesture: a film asked to play
// before one starts at the first pointer or key press. window.velmoraVideo shows the films to tests.

var LibraryVelmoraVideo = {
  $VelmoraVideo__postset: 'VelmoraVideo.films = new Map(); VelmoraVideo.manifests = new Map();',
  $VelmoraVideo: {
    films: null,
    manifests: null,
    waiting: false,

    // manifest.json of a folder, fetched once; null when there is none.
    manifest: function(folder) {
      var V = VelmoraVideo;
      if (!V.manifests.has(folder)) {
        V.manifests.set(folder, fetch(folder + 'manifest.json').then(function(r) {
          return r.ok ? r.json() : null;
        }).catch(function() { return null; }));
      }
      return V.manifests.get(folder);
    },

    // Plays every film that waits for a gesture (called from one).
    gesture: function() {
      VelmoraVideo.films.forEach(function(f) {
        if (f.wantPlay && f.video.paused) VelmoraVideo.start(f, true);
      });
    },

    // Until the page has had a gesture the mixer's context stays suspended and a film routed
    // into it would play unheard: it waits for the gesture instead, so its sound is heard from its
    // first frame. After one (the click that opened the film) it starts at once.
    start: function(f, fromGesture) {
      var ctx = typeof VelmoraAudio !== 'undefined' ? VelmoraAudio.context : null;
      var activated = typeof navigator !== 'undefined' && navigator.userActivation &&
                      navigator.userActivation.hasBeenActive;
      if (!fromGesture && !activated && ctx && ctx.state !== 'running') {
        VelmoraVideo.awaitGesture();
        return;
      }
      if (ctx && ctx.state !== 'running') ctx.resume();
      var p = f.video.play();
      if (p && p.catch) {
        p.catch(function(e) {
          if (e && e.name === 'NotAllowedError') VelmoraVideo.awaitGesture();
        });
      }
    },

    awaitGesture: function() {
      var V = VelmoraVideo;
      if (V.waiting) return;
      V.waiting = true;
      var once = function() {
        ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
          window.removeEventListener(type, once, {capture: true});
        });
        V.waiting = false;
        V.gesture();
      };
      ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        window.addEventListener(type, once, {capture: true, passive: true});
      });
    },

    // The audio engine's gain node of a group, once its context exists.
    route: function(f) {
      if (f.routed || typeof VelmoraAudio === 'undefined' || !VelmoraAudio.context) return;
      var gain = VelmoraAudio.gains[f.group];
      if (!gain) return;
      try {
        f.node = VelmoraAudio.context.createMediaElementSource(f.video);
        f.node.connect(gain);
        f.routed = true;
      } catch (e) {
        console.warn('Velmora: a film\'s sound cannot go through the mixer (' + e + '); its volume follows the group');
        f.routed = true;  // the element plays it itself
      }
    },
  },

  velmora_video_open__deps: ['$VelmoraVideo'],
  velmora_video_open: function(id, urlPtr, folderPtr, namePtr, group) {
    // Without a page (the glue test under Node) there is no film: it polls as failed.
    if (typeof document === 'undefined') return;
    var V = VelmoraVideo, url = UTF8ToString(urlPtr), folder = UTF8ToString(folderPtr), name = UTF8ToString(namePtr);
    var video = document.createElement('video');
    video.preload = 'auto';
    video.playsInline = true;
    video.setAttribute('playsinline', '');
    var f = {video: video, group: group, state: 0, error: 0, frames: 0, fps: 0, wantPlay: false,
             ended: false, node: null, routed: false, meta: false, listed: null};
    V.films.set(id, f);
    var settle = function() {
      if (f.state !== 0 || !f.meta || f.listed === null) return;
      var entry = f.listed && f.listed.films ? f.listed.films[name] : null;
      f.fps = entry && entry.fps > 0 ? entry.fps : 25;
      f.frames = entry && entry.frames > 0 ? entry.frames : Math.max(1, Math.round(video.duration * f.fps));
      f.state = 1;
    };
    video.addEventListener('loadedmetadata', function() { f.meta = true; settle(); });
    video.addEventListener('error', function() {
      f.state = 2;
      f.error = video.error ? video.error.code : 0;
    });
    video.addEventListener('ended', function() { f.ended = true; });
    V.manifest(folder).then(function(m) { f.listed = m || false; settle(); });
    video.src = url;
  },

  // The group is taken when the film first plays (its sound is routed once).
  velmora_video_set_group__deps: ['$VelmoraVideo'],
  velmora_video_set_group: function(id, group) {
    var f = VelmoraVideo.films.get(id);
    if (f && !f.routed) f.group = group;
  },

  velmora_video_close__deps: ['$VelmoraVideo'],
  velmora_video_close: function(id) {
    var V = VelmoraVideo, f = V.films.get(id);
    if (!f) return;
    f.video.pause();
    if (f.node) f.node.disconnect();
    f.video.removeAttribute('src');
    f.video.load();
    V.films.delete(id);
  },

  velmora_video_play__deps: ['$VelmoraVideo', '$VelmoraAudio'],
  velmora_video_play: function(id) {
    var V = VelmoraVideo, f = V.films.get(id);
    if (!f) return;
    f.wantPlay = true;
    f.ended = false;
    V.route(f);
    V.start(f);
  },

  velmora_video_pause__deps: ['$VelmoraVideo'],
  velmora_video_pause: function(id) {
    var f = VelmoraVideo.films.get(id);
    if (!f) return;
    f.wantPlay = false;
    f.video.pause();
  },

  velmora_video_seek__deps: ['$VelmoraVideo'],
  velmora_video_seek: function(id, seconds) {
    var f = VelmoraVideo.films.get(id);
    if (!f) return;
    f.ended = false;
    f.video.currentTime = seconds;
  },

  // Without a mixer route the element's own volume carries the group's level.
  velmora_video_set_volume__deps: ['$VelmoraVideo'],
  velmora_video_set_volume: function(id, volume) {
    var f = VelmoraVideo.films.get(id);
    if (!f) return;
    var v = f.node ? 1 : Math.max(0, Math.min(1, volume));
    if (f.video.volume !== v) f.video.volume = v;
  },

  // out (doubles): state (0 opening, 1 ready, 2 failed), error code, duration, width, height, fps,
  // frames, time, playing, ended, a picture to draw.
  velmora_video_poll__deps: ['$VelmoraVideo'],
  velmora_video_poll: function(id, out) {
    var f = VelmoraVideo.films.get(id), p = out >> 3;
    if (!f) {
      HEAPF64[p] = 2;
      return;
    }
    var v = f.video;
    HEAPF64[p] = f.state;
    HEAPF64[p + 1] = f.error;
    HEAPF64[p + 2] = isFinite(v.duration) ? v.duration : 0;
    HEAPF64[p + 3] = v.videoWidth;
    HEAPF64[p + 4] = v.videoHeight;
    HEAPF64[p + 5] = f.fps;
    HEAPF64[p + 6] = f.frames;
    HEAPF64[p + 7] = v.currentTime;
    HEAPF64[p + 8] = f.wantPlay && !v.paused && !f.ended ? 1 : 0;
    HEAPF64[p + 9] = f.ended ? 1 : 0;
    HEAPF64[p + 10] = v.readyState >= 2 ? 1 : 0;
  },

  // Makes texture `textureId` of the canvas show the film's current picture.
  velmora_video_bind_texture__deps: ['$VelmoraVideo', '$VelmoraGfx'],
  velmora_video_bind_texture: function(id, textureId) {
    var f = VelmoraVideo.films.get(id);
    if (!f) return;
    VelmoraGfx.textures.set(textureId, {source: f.video, width: f.video.videoWidth, height: f.video.videoHeight,
                                        ready: true, video: true});
  },

  velmora_video_install__deps: ['$VelmoraVideo'],
  velmora_video_install: function() {
    if (typeof window === 'undefined') return;
    window.velmoraVideo = {
      films: function() {
        var list = [];
        VelmoraVideo.films.forEach(function(f, id) {
          list.push({id: id, src: f.video.currentSrc, state: f.state, time: f.video.currentTime,
                     duration: f.video.duration, paused: f.video.paused, wantPlay: f.wantPlay,
                     routed: !!f.node, volume: f.video.volume, frames: f.frames, fps: f.fps});
        });
        return list;
      },
    };
  },
};

autoAddDeps(LibraryVelmoraVideo, '$VelmoraVideo');
mergeInto(LibraryManager.library, LibraryVelmoraVideo);
