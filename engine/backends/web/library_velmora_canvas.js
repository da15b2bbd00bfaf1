// The page's 2D canvas for WebRenderBackend: textures (decoded pictures, pixel buffers, render
// targets as offscreen canvases), affine image draws, filled triangles, text in the packaged web
// fonts, clips, the sprite-mask layer, and the canvas's fit to the window (letterboxing).

var LibraryVelmoraCanvas = {
  $VelmoraGfx__deps: ['$Velmora', '$VelmoraInput'],
  $VelmoraGfx__postset: 'VelmoraGfx.textures = new Map(); VelmoraGfx.tints = new Map(); ' +
                        'VelmoraGfx.sized = new Map(); VelmoraGfx.families = new Map();',
  $VelmoraGfx: {
    canvas: null,
    main: null,       // the page canvas's context
    ctx: null,        // where drawing goes now (main, a render target, the mask layer)
    textures: null,
    clipDepth: 0,
    waiting: 0,       // draws since velmora_gfx_begin of pictures still decoding
    font: '',
    frame: 0,
    tints: null,
    sized: null,      // pictures resampled to the size they are drawn at (see sizedCopy)
    layer: null, layerCtx: null, outer: null,
    mask: null, maskCtx: null,
    measure: null,
    families: null,
    minAspect: 0, maxAspect: 0,
    width: 1, height: 1,
    canvas2d: function(w, h) {
      var c = document.createElement('canvas');
      c.width = Math.max(1, w);
      c.height = Math.max(1, h);
      return c;
    },
    byte: function(v) {
      return Math.max(0, Math.min(255, Math.round(v * 255)));
    },
    css: function(r, g, b, a) {
      var B = VelmoraGfx.byte;
      return 'rgba(' + B(r) + ',' + B(g) + ',' + B(b) + ',' + Math.max(0, Math.min(1, a)) + ')';
    },
    // The texture tinted by (r, g, b): the multiplied colour, the texture's own alpha.
    tinted: function(id, t, r, g, b) {
      var B = VelmoraGfx.byte, G = VelmoraGfx;
      var key = id + '|' + B(r) + ',' + B(g) + ',' + B(b);
      var entry = G.tints.get(key);
      if (!entry) {
        var c = VelmoraGfx.canvas2d(t.width, t.height), x = c.getContext('2d');
        x.drawImage(t.source, 0, 0);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = VelmoraGfx.css(r, g, b, 1);
        x.fillRect(0, 0, t.width, t.height);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(t.source, 0, 0);
        entry = {canvas: c, used: G.frame};
        G.tints.set(key, entry);
      }
      entry.used = G.frame;
      return entry.canvas;
    },
    // A still picture drawn unturned at another size than its own is resampled into a copy at that
    // size the second frame it is drawn so, then copied 1:1 at whole pixels: resampling it each
    // frame cost the kitchen most of a frame on a phone-class CPU. A size that changes every frame
    // (a pulse, a zoom) never gets a copy. Null: draw it the usual way.
    sizedCopy: function(id, source, sx, sy, sw, sh, w, h, tintKey) {
      var G = VelmoraGfx, W = Math.round(w), H = Math.round(h);
      if (W < 1 || H < 1 || W * H > 2000000) return null;
      var key = id + '|' + tintKey + '|' + sx + ',' + sy + ',' + sw + ',' + sh + '|' + W + 'x' + H;
      var entry = G.sized.get(key);
      if (!entry) {
        G.sized.set(key, {canvas: null, used: G.frame, first: G.frame});
        return null;
      }
      if (!entry.canvas) {
        if (entry.first === G.frame) return null;
        var c = VelmoraGfx.canvas2d(W, H), x = c.getContext('2d');
        x.imageSmoothingQuality = 'high';
        x.drawImage(source, sx, sy, sw, sh, 0, 0, W, H);
        entry.canvas = c;
        if (typeof createImageBitmap === 'function') {
          createImageBitmap(c).then(function(bitmap) {
            if (G.sized.get(key) === entry) entry.canvas = bitmap;
            else bitmap.close();
          }, function() {});
        }
      }
      entry.used = G.frame;
      return entry.canvas;
    },
    // Forgets the tinted and resized copies of a texture (released, or drawn over).
    forget: function(id) {
      var G = VelmoraGfx, prefix = id + '|';
      G.tints.forEach(function(v, k) { if (k.indexOf(prefix) === 0) G.tints.delete(k); });
      G.sized.forEach(function(v, k) { if (k.indexOf(prefix) === 0) G.sized.delete(k); });
    },
    // The mask's shape: opaque white where the texture's alpha is above the cutoff.
    maskShape: function(t, cutoff) {
      t.masks = t.masks || new Map();
      var shape = t.masks.get(cutoff);
      if (shape) return shape;
      var c = VelmoraGfx.canvas2d(t.width, t.height), x = c.getContext('2d', {willReadFrequently: true});
      x.drawImage(t.source, 0, 0);
      var img = x.getImageData(0, 0, c.width, c.height), p = img.data;
      for (var i = 0; i < p.length; i += 4) {
        p[i] = p[i + 1] = p[i + 2] = 255;
        p[i + 3] = p[i + 3] > cutoff ? 255 : 0;
      }
      x.putImageData(img, 0, 0);
      t.masks.set(cutoff, c);
      return c;
    },
    fontString: function(family, size, bold, italic) {
      return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + size + 'px "' + family + '"';
    },
    // Loads every font under <resources>/fonts as a web font named after its resource path
    // ("fonts/DejaVuSans"); a "-Bold" file is the bold face of the same family.
    loadFonts: function(root, done) {
      var folder = root + '/fonts', faces = [];
      var names = [];
      try {
        names = FS.readdir(folder);
      } catch (e) {
        done(0);
        return;
      }
      if (typeof FontFace === 'undefined' || !document.fonts) {
        done(0);
        return;
      }
      names.forEach(function(name) {
        if (!/\.(ttf|otf|woff2?)$/i.test(name)) return;
        var stem = name.replace(/\.[^.]+$/, ''), bold = /-Bold$/.test(stem);
        var family = 'fonts/' + stem.replace(/-Bold$/, '');
        var data = FS.readFile(folder + '/' + name);
        var face = new FontFace(family, data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength),
                                {weight: bold ? 'bold' : 'normal'});
        faces.push(face.load().then(function(f) {
          document.fonts.add(f);
          VelmoraGfx.families.set(family, true);
        }, function(e) {
          err('Velmora: cannot load the font ' + name + ': ' + e);
        }));
      });
      Promise.all(faces).then(function() { done(VelmoraGfx.families.size); });
    },
    // Fits the canvas in the window: the whole window when its aspect is within the allowed
    // range, else the largest box of the nearest allowed aspect, centred (bars in the page colour).
    layout: function() {
      var G = VelmoraGfx;
      if (!G.canvas) return;
      var ww = window.innerWidth || 1, wh = window.innerHeight || 1;
      var w = ww, h = wh, aspect = ww / wh;
      if (G.maxAspect > 0 && aspect > G.maxAspect) w = wh * G.maxAspect;
      if (G.minAspect > 0 && aspect < G.minAspect) h = ww / G.minAspect;
      var dpr = window.devicePixelRatio || 1;
      var style = G.canvas.style;
      style.position = 'absolute';
      style.width = w + 'px';
      style.height = h + 'px';
      style.left = Math.floor((ww - w) / 2) + 'px';
      style.top = Math.floor((wh - h) / 2) + 'px';
      var pw = Math.max(1, Math.round(w * dpr)), ph = Math.max(1, Math.round(h * dpr));
      if (G.canvas.width !== pw) G.canvas.width = pw;
      if (G.canvas.height !== ph) G.canvas.height = ph;
      G.width = pw;
      G.height = ph;
      _velmora_web_on_resize(pw, ph, dpr);
    },
    // Page pixels → canvas pixels, origin at the bottom left.
    toCanvas: function(clientX, clientY) {
      var G = VelmoraGfx, r = G.canvas.getBoundingClientRect();
      var x = (clientX - r.left) * (G.canvas.width / Math.max(1, r.width));
      var y = (clientY - r.top) * (G.canvas.height / Math.max(1, r.height));
      return [x, G.canvas.height - y];
    },
  },

  velmora_gfx_init__deps: ['$VelmoraGfx'],
  velmora_gfx_init: function(selectorPtr, minAspect, maxAspect) {
    if (!Velmora.hasPage()) return 0;
    var G = VelmoraGfx;
    var canvas = document.querySelector(UTF8ToString(selectorPtr));
    if (!canvas || !canvas.getContext) return 0;
    G.canvas = canvas;
    G.main = G.ctx = canvas.getContext('2d', {alpha: false});
    if (!G.main) return 0;
    G.minAspect = minAspect;
    G.maxAspect = maxAspect;
    G.measure = VelmoraGfx.canvas2d(4, 4).getContext('2d');
    window.addEventListener('resize', VelmoraGfx.layout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', VelmoraGfx.layout);
    VelmoraInput.install(canvas, VelmoraGfx.toCanvas);
    VelmoraGfx.layout();
    VelmoraInput.focusText(false);
    return 1;
  },

  velmora_gfx_load_fonts__deps: ['$VelmoraGfx'],
  velmora_gfx_load_fonts: function(rootPtr) {
    var root = UTF8ToString(rootPtr);
    var finish = function(count) { _velmora_web_fonts_loaded(count); };
    if (!Velmora.hasPage()) {
      setTimeout(function() { finish(0); }, 0);
      return;
    }
    VelmoraGfx.loadFonts(root, finish);
  },

  velmora_gfx_has_family__deps: ['$VelmoraGfx'],
  velmora_gfx_has_family: function(familyPtr) {
    return VelmoraGfx.families.has(UTF8ToString(familyPtr)) ? 1 : 0;
  },

  // Width of one character at 100 px, and the font's ascent and descent at 100 px.
  velmora_gfx_measure__deps: ['$VelmoraGfx'],
  velmora_gfx_measure: function(familyPtr, bold, italic, codepoint, out) {
    var G = VelmoraGfx, x = G.measure;
    if (!x) return 0;
    x.font = VelmoraGfx.fontString(UTF8ToString(familyPtr), 100, bold, italic);
    if ('fontKerning' in x) x.fontKerning = 'none';
    var m = x.measureText(codepoint > 0 ? String.fromCodePoint(codepoint) : 'Hg');
    HEAPF32[(out >> 2)] = m.width;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : 92.8;
    HEAPF32[(out >> 2) + 2] = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : 23.6;
    return 1;
  },

  velmora_gfx_load_image__deps: ['$VelmoraGfx'],
  velmora_gfx_load_image: function(id, dataPtr, length, width, height) {
    var G = VelmoraGfx;
    // still: its pixels never change (a film's picture or a render target's do), so copies of it keep.
    var t = {source: null, width: width, height: height, ready: false, still: true};
    G.textures.set(id, t);
    VelmoraGfx.forget(id);
    var blob = new Blob([HEAPU8.slice(dataPtr, dataPtr + length)], {type: 'image/png'});
    var ready = function(source) {
      if (G.textures.get(id) !== t) return;  // released meanwhile
      t.source = source;
      t.width = source.width;
      t.height = source.height;
      t.ready = true;
    };
    var failed = function(e) {
      // Nothing will come: no draw waits for it any more.
      if (G.textures.get(id) === t) t.failed = true;
      console.warn('Velmora: cannot decode a picture (' + e + ')');
    };
    if (typeof createImageBitmap === 'function') {
      createImageBitmap(blob).then(ready, failed);
    } else {
      var img = new Image(), url = URL.createObjectURL(blob);
      img.onload = function() { URL.revokeObjectURL(url); ready(img); };
      img.onerror = function() { URL.revokeObjectURL(url); failed('not a picture'); };
      img.src = url;
    }
  },

  velmora_gfx_create_image__deps: ['$VelmoraGfx'],
  velmora_gfx_create_image: function(id, rgbaPtr, width, height, solid) {
    var c = VelmoraGfx.canvas2d(width, height), x = c.getContext('2d');
    var img = x.createImageData(width, height);
    img.data.set(HEAPU8.subarray(rgbaPtr, rgbaPtr + width * height * 4));
    x.putImageData(img, 0, 0);
    VelmoraGfx.textures.set(id, {source: c, width: width, height: height, ready: true, solid: !!solid, still: true});
    VelmoraGfx.forget(id);
  },

  velmora_gfx_create_target__deps: ['$VelmoraGfx'],
  velmora_gfx_create_target: function(id, width, height) {
    var c = VelmoraGfx.canvas2d(width, height);
    VelmoraGfx.textures.set(id, {source: c, ctx: c.getContext('2d'), width: width, height: height,
                                  ready: true, target: true});
  },

  // Copies a texture into a new target `id`, or over the target `id` made by an earlier copy.
  velmora_gfx_copy__deps: ['$VelmoraGfx'],
  velmora_gfx_copy: function(sourceId, id) {
    var G = VelmoraGfx, s = G.textures.get(sourceId);
    if (!s) return 0;
    var d = G.textures.get(id);
    if (!d || !d.target || d.width !== s.width || d.height !== s.height) {
      var c = VelmoraGfx.canvas2d(s.width, s.height);
      d = {source: c, ctx: c.getContext('2d'), width: s.width, height: s.height, ready: true, target: true};
      G.textures.set(id, d);
    }
    VelmoraGfx.forget(id);
    d.ctx.setTransform(1, 0, 0, 1, 0, 0);
    d.ctx.globalAlpha = 1;
    d.ctx.globalCompositeOperation = 'copy';
    if (s.ready) d.ctx.drawImage(s.source, 0, 0);
    else d.ctx.clearRect(0, 0, d.width, d.height);
    d.ctx.globalCompositeOperation = 'source-over';
    return 1;
  },

  // 1 when the texture can be drawn, or never will be (unknown, or its picture failed to decode).
  velmora_gfx_settled__deps: ['$VelmoraGfx'],
  velmora_gfx_settled: function(id) {
    var t = VelmoraGfx.textures.get(id);
    return !t || t.ready || t.failed ? 1 : 0;
  },

  velmora_gfx_release__deps: ['$VelmoraGfx'],
  velmora_gfx_release: function(id) {
    var G = VelmoraGfx, t = G.textures.get(id);
    if (!t) return;
    if (t.source && t.source.close) t.source.close();
    G.textures.delete(id);
    VelmoraGfx.forget(id);
  },

  // Reads a texture (0: the page canvas) into out (width * height * 4 bytes, rows from the top).
  velmora_gfx_read_pixels__deps: ['$VelmoraGfx'],
  velmora_gfx_read_pixels: function(id, out, width, height) {
    var G = VelmoraGfx, ctx = null;
    if (id === 0) {
      ctx = G.main;
    } else {
      var t = G.textures.get(id);
      if (!t || !t.ready) return 0;
      ctx = t.ctx;
      if (!ctx) {
        var c = VelmoraGfx.canvas2d(t.width, t.height);
        ctx = c.getContext('2d');
        ctx.drawImage(t.source, 0, 0);
      }
    }
    if (!ctx) return 0;
    var data = ctx.getImageData(0, 0, width, height).data;
    HEAPU8.set(data, out);
    return 1;
  },

  // Starts drawing into a target (0: the page canvas), cleared: black for the page, transparent
  // for a texture.
  velmora_gfx_begin__deps: ['$VelmoraGfx'],
  velmora_gfx_begin: function(id) {
    var G = VelmoraGfx;
    var ctx = id === 0 ? G.main : (G.textures.get(id) || {}).ctx;
    if (!ctx) return 0;
    if (id === 0) ++G.frame;
    G.ctx = ctx;
    G.clipDepth = 0;
    G.waiting = 0;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    if (id === 0) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    } else {
      ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    }
    return 1;
  },

  // Answers how many draws skipped pictures that were still decoding.
  velmora_gfx_end__deps: ['$VelmoraGfx'],
  velmora_gfx_end: function() {
    var G = VelmoraGfx;
    while (G.clipDepth > 0) {
      G.ctx.restore();
      --G.clipDepth;
    }
    G.ctx = G.main;
    if (G.frame % 60 === 0) {
      // Tinted copies not drawn for two seconds are probably gone for good.
      G.tints.forEach(function(v, k) { if (G.frame - v.used > 120) G.tints.delete(k); });
      G.sized.forEach(function(v, k) { if (G.frame - v.used > 120) G.sized.delete(k); });
    }
    return G.waiting;
  },

  // Canvas pixels (origin top left).
  velmora_gfx_clip_push__deps: ['$VelmoraGfx'],
  velmora_gfx_clip_push: function(x, y, w, h) {
    var c = VelmoraGfx.ctx;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.beginPath();
    c.rect(x, y, Math.max(0, w), Math.max(0, h));
    c.clip();
    ++VelmoraGfx.clipDepth;
  },

  velmora_gfx_clip_pop__deps: ['$VelmoraGfx'],
  velmora_gfx_clip_pop: function() {
    var G = VelmoraGfx;
    if (G.clipDepth <= 0) return;
    G.ctx.restore();
    --G.clipDepth;
  },

  velmora_gfx_clip_reset__deps: ['$VelmoraGfx'],
  velmora_gfx_clip_reset: function() {
    var G = VelmoraGfx;
    while (G.clipDepth > 0) {
      G.ctx.restore();
      --G.clipDepth;
    }
  },

  velmora_gfx_fill_rect__deps: ['$VelmoraGfx'],
  velmora_gfx_fill_rect: function(x, y, w, h, r, g, b, a) {
    var c = VelmoraGfx.ctx;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = VelmoraGfx.css(r, g, b, a);
    c.fillRect(x, y, w, h);
  },

  // Draws the source rectangle of a texture through the affine map (texture pixels → canvas
  // pixels), tinted by the colour. 0 when the texture is unknown (the caller draws a stand-in).
  velmora_gfx_draw_image__deps: ['$VelmoraGfx'],
  velmora_gfx_draw_image: function(id, ma, mb, mc, md, me, mf, sx, sy, sw, sh, r, g, b, a) {
    var G = VelmoraGfx, t = G.textures.get(id);
    if (!t) return 0;
    if (!t.ready) {  // still decoding
      if (!t.failed) ++G.waiting;
      return 1;
    }
    if (sw <= 0 || sh <= 0) return 1;
    var c = G.ctx;
    c.setTransform(ma, mb, mc, md, me, mf);
    c.globalAlpha = Math.max(0, Math.min(1, a));
    if (t.solid) {
      c.fillStyle = VelmoraGfx.css(r, g, b, 1);
      c.fillRect(sx, sy, sw, sh);
      return 1;
    }
    var white = r >= 0.999 && g >= 0.999 && b >= 0.999;
    var source = white ? t.source : VelmoraGfx.tinted(id, t, r, g, b);
    if (mb === 0 && mc === 0 && ma > 0 && md > 0 && t.still &&
        (Math.abs(ma - 1) > 1e-3 || Math.abs(md - 1) > 1e-3)) {
      var B = VelmoraGfx.byte;
      var sized = VelmoraGfx.sizedCopy(id, source, sx, sy, sw, sh, ma * sw, md * sh,
                                       white ? '' : B(r) + ',' + B(g) + ',' + B(b));
      if (sized) {
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.drawImage(sized, Math.round(ma * sx + me), Math.round(md * sy + mf));
        return 1;
      }
    }
    c.drawImage(source, sx, sy, sw, sh, sx, sy, sw, sh);
    return 1;
  },

  // Triangles (x, y pairs in canvas pixels, three points each) filled with one colour.
  velmora_gfx_fill_triangles__deps: ['$VelmoraGfx'],
  velmora_gfx_fill_triangles: function(points, count, r, g, b, a) {
    var c = VelmoraGfx.ctx, p = points >> 2;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = VelmoraGfx.css(r, g, b, a);
    c.beginPath();
    for (var i = 0; i < count; ++i) {
      var k = p + i * 6;
      c.moveTo(HEAPF32[k], HEAPF32[k + 1]);
      c.lineTo(HEAPF32[k + 2], HEAPF32[k + 3]);
      c.lineTo(HEAPF32[k + 4], HEAPF32[k + 5]);
      c.closePath();
    }
    c.fill();
  },

  // One textured triangle: clipped to its canvas points (x0, y0 .. x2, y2), the texture drawn
  // through the affine map.
  velmora_gfx_draw_triangle__deps: ['$VelmoraGfx'],
  velmora_gfx_draw_triangle: function(id, points, ma, mb, mc, md, me, mf, r, g, b, a) {
    var G = VelmoraGfx, t = G.textures.get(id);
    if (!t) return 0;
    if (!t.ready) {
      if (!t.failed) ++G.waiting;
      return 1;
    }
    var c = G.ctx, p = points >> 2;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.beginPath();
    c.moveTo(HEAPF32[p], HEAPF32[p + 1]);
    c.lineTo(HEAPF32[p + 2], HEAPF32[p + 3]);
    c.lineTo(HEAPF32[p + 4], HEAPF32[p + 5]);
    c.closePath();
    c.clip();
    c.setTransform(ma, mb, mc, md, me, mf);
    c.globalAlpha = Math.max(0, Math.min(1, a));
    if (t.solid) {
      c.fillStyle = VelmoraGfx.css(r, g, b, 1);
      c.fillRect(0, 0, t.width, t.height);
    } else {
      var white = r >= 0.999 && g >= 0.999 && b >= 0.999;
      c.drawImage(white ? t.source : VelmoraGfx.tinted(id, t, r, g, b), 0, 0);
    }
    c.restore();
    return 1;
  },

  // A run of text with the left end of its baseline at the origin of the affine map (text
  // units → canvas pixels, y down). 0 when its font was not loaded.
  velmora_gfx_text__deps: ['$VelmoraGfx'],
  velmora_gfx_text: function(textPtr, familyPtr, size, bold, italic, ma, mb, mc, md, me, mf, r, g, b, a) {
    var G = VelmoraGfx, family = UTF8ToString(familyPtr);
    if (!G.families.has(family)) return 0;
    var c = G.ctx;
    c.setTransform(ma, mb, mc, md, me, mf);
    c.globalAlpha = 1;
    c.font = VelmoraGfx.fontString(family, size, bold, italic);
    if ('fontKerning' in c) c.fontKerning = 'none';
    c.textBaseline = 'alphabetic';
    c.textAlign = 'left';
    c.fillStyle = VelmoraGfx.css(r, g, b, a);
    c.fillText(UTF8ToString(textPtr), 0, 0);
    return 1;
  },

  // Masked sprites are drawn into a layer first, then cut by the mask layer and drawn over.
  velmora_gfx_layer_begin__deps: ['$VelmoraGfx'],
  velmora_gfx_layer_begin: function() {
    var G = VelmoraGfx, w = G.ctx.canvas.width, h = G.ctx.canvas.height;
    if (!G.layer || G.layer.width !== w || G.layer.height !== h) {
      G.layer = VelmoraGfx.canvas2d(w, h);
      G.layerCtx = G.layer.getContext('2d');
    }
    G.outer = G.ctx;
    G.ctx = G.layerCtx;
    G.ctx.setTransform(1, 0, 0, 1, 0, 0);
    G.ctx.globalCompositeOperation = 'source-over';
    G.ctx.globalAlpha = 1;
    G.ctx.clearRect(0, 0, w, h);
  },

  velmora_gfx_layer_end__deps: ['$VelmoraGfx'],
  velmora_gfx_layer_end: function(outside) {
    var G = VelmoraGfx;
    if (!G.outer) return;
    var x = G.layerCtx;
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.globalCompositeOperation = outside ? 'destination-out' : 'destination-in';
    if (G.mask) x.drawImage(G.mask, 0, 0);
    x.globalCompositeOperation = 'source-over';
    G.ctx = G.outer;
    G.outer = null;
    G.ctx.setTransform(1, 0, 0, 1, 0, 0);
    G.ctx.globalAlpha = 1;
    G.ctx.drawImage(G.layer, 0, 0);
  },

  velmora_gfx_mask_clear__deps: ['$VelmoraGfx'],
  velmora_gfx_mask_clear: function() {
    var G = VelmoraGfx, w = G.ctx.canvas.width, h = G.ctx.canvas.height;
    if (!G.mask || G.mask.width !== w || G.mask.height !== h) {
      G.mask = VelmoraGfx.canvas2d(w, h);
      G.maskCtx = G.mask.getContext('2d');
    }
    G.maskCtx.setTransform(1, 0, 0, 1, 0, 0);
    G.maskCtx.clearRect(0, 0, w, h);
  },

  velmora_gfx_mask_add__deps: ['$VelmoraGfx'],
  velmora_gfx_mask_add: function(id, cutoff, ma, mb, mc, md, me, mf, sx, sy, sw, sh) {
    var G = VelmoraGfx, t = G.textures.get(id);
    if (t && !t.ready && !t.failed) ++G.waiting;
    if (!t || !t.ready || !G.maskCtx || sw <= 0 || sh <= 0) return;
    G.maskCtx.setTransform(ma, mb, mc, md, me, mf);
    G.maskCtx.drawImage(VelmoraGfx.maskShape(t, cutoff), sx, sy, sw, sh, sx, sy, sw, sh);
  },
};

mergeInto(LibraryManager.library, LibraryVelmoraCanvas);
