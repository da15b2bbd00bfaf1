// The browser side of the web backend, linked with --js-library (with library_velmora_canvas.js
// and library_velmora_input.js): memory helpers, fetch, localStorage, the IndexedDB mirror of the
// data folder and the page's events. C++ calls the velmora_* functions (WebJs.h); the page calls
// back into C++ through the exported velmora_web_* functions. Every callback arrives on the page's one thread, between frames: the C++
// side queues what it gets and acts on it in the frame loop.
//
// Works in a page and, without the page parts (canvas, window events), under Node for tests.

var LibraryVelmora = {
  $Velmora__deps: ['malloc', 'free', '$FS'],
  // The library's objects are written out as literals: maps are made when the module starts.
  $Velmora__postset: 'Velmora.requests = new Map();',
  $Velmora: {
    // --- memory helpers ---------------------------------------------------------------
    allocBytes: function(bytes) {
      var ptr = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, ptr);
      return ptr;
    },
    allocString: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    },
    // Calls into C++ with strings that live only for the call.
    withStrings: function(texts, call) {
      var ptrs = texts.map(function(t) { return Velmora.allocString(t); });
      try {
        return call.apply(null, ptrs);
      } finally {
        ptrs.forEach(function(p) { _free(p); });
      }
    },
    hasPage: function() {
      return typeof window !== 'undefined' && typeof document !== 'undefined';
    },

    // --- HTTP through fetch -----------------------------------------------------------
    requests: null,
    deliverFetch: function(id, status, headers, bytes, errorKind, message) {
      if (!Velmora.requests.has(id)) return;  // aborted by the transport
      Velmora.requests.delete(id);
      var body = bytes || new Uint8Array(0);
      var bodyPtr = Velmora.allocBytes(body);
      try {
        Velmora.withStrings([JSON.stringify(headers), message], function(headersPtr, messagePtr) {
          _velmora_web_fetch_done(id, status, headersPtr, bodyPtr, body.length, errorKind, messagePtr);
        });
      } finally {
        _free(bodyPtr);
      }
    },
    fetchStart: function(id, method, url, headerPairs, body, timeoutMs) {
      var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
      var entry = {controller: controller, timer: null, timedOut: false};
      Velmora.requests.set(id, entry);
      var finish = function(status, headers, bytes, errorKind, message) {
        if (entry.timer !== null) clearTimeout(entry.timer);
        Velmora.deliverFetch(id, status, headers, bytes, errorKind, message);
      };
      if (typeof fetch !== 'function') {
        finish(0, [], null, 1, 'this browser has no fetch');
        return;
      }
      var init;
      try {
        var headers = new Headers();
        headerPairs.forEach(function(pair) { headers.append(pair[0], pair[1]); });
        init = {method: method, headers: headers, credentials: 'same-origin', redirect: 'follow'};
        if (controller) init.signal = controller.signal;
        if (body !== null && method !== 'GET' && method !== 'HEAD') init.body = body;
      } catch (e) {
        // A header name or value the browser refuses (control characters, for one).
        finish(0, [], null, 1, 'request refused: ' + (e && e.message ? e.message : String(e)));
        return;
      }
      if (timeoutMs > 0) {
        entry.timer = setTimeout(function() {
          entry.timer = null;
          entry.timedOut = true;
          if (controller) controller.abort();
          // Without AbortController the request runs on, but the game hears of the time-out now.
          finish(0, [], null, 2, 'timed out after ' + timeoutMs + ' ms');
        }, timeoutMs);
      }
      fetch(url, init).then(function(response) {
        var pairs = [];
        response.headers.forEach(function(value, name) { pairs.push([name, value]); });
        return response.arrayBuffer().then(function(buffer) {
          finish(response.status, pairs, new Uint8Array(buffer), 0, '');
        });
      }).catch(function(e) {
        if (entry.timedOut) return;
        finish(0, [], null, 1, e && e.message ? e.message : String(e));
      });
    },

    // --- persistent data folder on IndexedDB ------------------------------------------
    // One record per file or folder, keyed by its path relative to the data folder. Every change
    // is its own readwrite transaction with strict durability: transactions on one store run in
    // the order they were made, so the stored folder follows the changes in order, and each is
    // on disk when it completes.
    db: null,
    dbRoot: '',
    storagePending: 0,
    storageFailures: 0,
    storeName: 'files',
    openStorage: function(name, root, finished) {
      var settled = false;
      var done = function(ok, count, message) {
        if (settled) return;
        settled = true;
        finished(ok, count, message);
      };
      Velmora.dbRoot = root;
      FS.mkdirTree(root);
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        done(false, 0, 'this browser has no IndexedDB');
        return;
      }
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        done(false, 0, e && e.message ? e.message : String(e));
        return;
      }
      request.onupgradeneeded = function() {
        if (!request.result.objectStoreNames.contains(Velmora.storeName))
          request.result.createObjectStore(Velmora.storeName);
      };
      request.onerror = function() {
        done(false, 0, request.error ? request.error.message : 'cannot open the database');
      };
      request.onsuccess = function() {
        var db = request.result;
        var tx = db.transaction(Velmora.storeName, 'readonly');
        var store = tx.objectStore(Velmora.storeName);
        var keysRequest = store.getAllKeys();
        var valuesRequest = store.getAll();
        tx.oncomplete = function() {
          var keys = keysRequest.result, values = valuesRequest.result, count = 0;
          // Folders first (keys sort so that a folder precedes what it holds).
          for (var i = 0; i < keys.length; ++i) {
            var full = root + '/' + keys[i];
            try {
              if (values[i] && values[i].folder) {
                FS.mkdirTree(full);
              } else if (values[i] && values[i].data) {
                FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
                FS.writeFile(full, values[i].data);
                ++count;
              }
            } catch (e) {
              err('Velmora: cannot restore ' + keys[i] + ' from the browser storage: ' + e);
            }
          }
          Velmora.db = db;
          db.onversionchange = function() { db.close(); };
          done(true, count, '');
        };
        tx.onerror = function() {
          done(false, 0, tx.error ? tx.error.message : 'cannot read the database');
        };
      };
    },
    storageChange: function(what, change) {
      if (!Velmora.db) return;
      ++Velmora.storagePending;
      var failed = function(error) {
        --Velmora.storagePending;
        ++Velmora.storageFailures;
        var message = error && error.message ? error.message : String(error || 'unknown error');
        Velmora.withStrings([what, message], function(whatPtr, messagePtr) {
          _velmora_web_storage_failed(whatPtr, messagePtr);
        });
      };
      var tx;
      try {
        tx = Velmora.db.transaction(Velmora.storeName, 'readwrite', {durability: 'strict'});
        change(tx.objectStore(Velmora.storeName));
        // Commit now rather than when this task ends: a tab closed right after the write
        // still has it sent to the database.
        if (tx.commit) tx.commit();
      } catch (e) {
        failed(e);
        return;
      }
      tx.oncomplete = function() { --Velmora.storagePending; };
      tx.onabort = function() { failed(tx.error); };
    },
    // IDBKeyRange of everything inside a folder ("a/b" → "a/b/" up to "a/b/\uffff").
    insideFolder: function(path) {
      return IDBKeyRange.bound(path + '/', path + '/\uffff');
    },

    // --- the page ---------------------------------------------------------------------
    pageInstalled: false,
    unloadRaised: false,
    installPage: function() {
      if (Velmora.pageInstalled || !Velmora.hasPage()) return;
      Velmora.pageInstalled = true;
      document.addEventListener('visibilitychange', function() {
        _velmora_web_on_visibility(document.visibilityState === 'hidden' ? 1 : 0);
      });
      window.addEventListener('focus', function() { _velmora_web_on_focus(1); });
      window.addEventListener('blur', function() { _velmora_web_on_focus(0); });
      // pagehide is the last event a closing tab reliably gets (mobile browsers may skip
      // beforeunload and unload). A page restored from the back-forward cache can unload again.
      var unload = function() {
        if (Velmora.unloadRaised) return;
        Velmora.unloadRaised = true;
        _velmora_web_on_unload();
      };
      window.addEventListener('pagehide', unload);
      window.addEventListener('beforeunload', unload);
      window.addEventListener('pageshow', function(e) { if (e.persisted) Velmora.unloadRaised = false; });
      window.addEventListener('online', function() { _velmora_web_on_online(1); });
      window.addEventListener('offline', function() { _velmora_web_on_online(0); });
    },

  },

  velmora_page_install__deps: ['$Velmora'],
  velmora_page_install: function() {
    Velmora.installPage();
  },

  velmora_page_url__deps: ['$Velmora'],
  velmora_page_url: function() {
    var href = (typeof location !== 'undefined' && location.href) ? location.href : '';
    return Velmora.allocString(href);
  },

  velmora_page_online: function() {
    if (typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean') return 1;
    return navigator.onLine ? 1 : 0;
  },

  velmora_page_open__deps: ['$Velmora'],
  velmora_page_open: function(urlPtr) {
    if (!Velmora.hasPage()) return 0;
    var w = window.open(UTF8ToString(urlPtr), '_blank');
    if (!w) return 0;  // a pop-up blocker said no
    try { w.opener = null; } catch (e) {}
    return 1;
  },

  velmora_page_console__deps: ['$Velmora'],
  velmora_page_console: function(severity, messagePtr) {
    var text = UTF8ToString(messagePtr);
    if (severity >= 2) console.error(text);
    else if (severity === 1) console.warn(text);
    else console.info(text);
  },

  velmora_device_info__deps: ['$Velmora'],
  velmora_device_info: function() {
    var info = {userAgent: '', touch: false, mobile: false, width: 0, height: 0, pixelRatio: 1};
    if (typeof navigator !== 'undefined') {
      info.userAgent = navigator.userAgent || '';
      info.touch = (navigator.maxTouchPoints || 0) > 0 ||
                   (typeof window !== 'undefined' && 'ontouchstart' in window);
      info.mobile = /Mobi|Android|iPhone|iPad/.test(info.userAgent) ||
                    !!(navigator.userAgentData && navigator.userAgentData.mobile);
    }
    if (typeof screen !== 'undefined') {
      info.width = screen.width || 0;
      info.height = screen.height || 0;
    }
    if (typeof window !== 'undefined') info.pixelRatio = window.devicePixelRatio || 1;
    return Velmora.allocString(JSON.stringify(info));
  },

  velmora_fetch_start__deps: ['$Velmora'],
  velmora_fetch_start: function(id, methodPtr, urlPtr, headersPtr, bodyPtr, bodyLength, timeoutMs) {
    var body = bodyLength > 0 ? HEAPU8.slice(bodyPtr, bodyPtr + bodyLength) : new Uint8Array(0);
    Velmora.fetchStart(id, UTF8ToString(methodPtr), UTF8ToString(urlPtr), JSON.parse(UTF8ToString(headersPtr)),
                       body, timeoutMs);
  },

  velmora_fetch_abort__deps: ['$Velmora'],
  velmora_fetch_abort: function(id) {
    var entry = Velmora.requests.get(id);
    if (!entry) return;
    Velmora.requests.delete(id);
    if (entry.timer !== null) clearTimeout(entry.timer);
    if (entry.controller) entry.controller.abort();
  },

  velmora_local_get__deps: ['$Velmora'],
  velmora_local_get: function(keyPtr) {
    try {
      var value = localStorage.getItem(UTF8ToString(keyPtr));
      return value === null ? 0 : Velmora.allocString(value);
    } catch (e) {
      return 0;
    }
  },

  velmora_local_set__deps: ['$Velmora'],
  velmora_local_set: function(keyPtr, valuePtr, errorPtr, errorSize) {
    try {
      localStorage.setItem(UTF8ToString(keyPtr), UTF8ToString(valuePtr));
      return 1;
    } catch (e) {
      // Quota exceeded, or storage switched off for this site.
      stringToUTF8(e && e.name ? e.name + ': ' + e.message : String(e), errorPtr, errorSize);
      return 0;
    }
  },

  velmora_local_available: function() {
    try {
      return typeof localStorage !== 'undefined' && localStorage !== null ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  velmora_storage_open__deps: ['$Velmora'],
  velmora_storage_open: function(namePtr, rootPtr) {
    Velmora.openStorage(UTF8ToString(namePtr), UTF8ToString(rootPtr), function(ok, count, message) {
      Velmora.withStrings([message], function(messagePtr) {
        _velmora_web_storage_opened(ok ? 1 : 0, count, messagePtr);
      });
    });
  },

  velmora_storage_put_file__deps: ['$Velmora'],
  velmora_storage_put_file: function(pathPtr, dataPtr, length) {
    var path = UTF8ToString(pathPtr);
    var data = HEAPU8.slice(dataPtr, dataPtr + length);
    Velmora.storageChange(path, function(store) { store.put({data: data}, path); });
  },

  velmora_storage_put_folder__deps: ['$Velmora'],
  velmora_storage_put_folder: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    Velmora.storageChange(path, function(store) {
      // Every folder on the way, so that an empty one comes back too.
      var parts = path.split('/');
      for (var i = 1; i <= parts.length; ++i) store.put({folder: true}, parts.slice(0, i).join('/'));
    });
  },

  velmora_storage_delete__deps: ['$Velmora'],
  velmora_storage_delete: function(pathPtr, folder) {
    var path = UTF8ToString(pathPtr);
    Velmora.storageChange(path, function(store) {
      store.delete(path);
      if (folder) store.delete(Velmora.insideFolder(path));
    });
  },

  velmora_storage_pending__deps: ['$Velmora'],
  velmora_storage_pending: function() {
    return Velmora.storagePending;
  },

  // Fetches a package of files made by Emscripten's file packager (its data and the separate
  // file list) and writes its files into the file system, telling C++ how far it is
  // (velmora_web_package_progress) and when it is done (velmora_web_package_arrived: 1, or 0
  // after the last of five tries failed). A dropped phone connection is tried again.
  velmora_package_fetch__deps: ['$FS'],
  velmora_package_fetch: function(dataPtr, listPtr) {
    var dataUrl = UTF8ToString(dataPtr), listUrl = UTF8ToString(listPtr), tries = 0;
    var fetched = function(response, url) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response;
    };
    var body = function(response, total) {
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(b) { return new Uint8Array(b); });
      }
      var reader = response.body.getReader(), chunks = [], loaded = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (step.done) {
            var all = new Uint8Array(loaded), at = 0;
            chunks.forEach(function(c) { all.set(c, at); at += c.length; });
            return all;
          }
          chunks.push(step.value);
          loaded += step.value.length;
          _velmora_web_package_progress(total > 0 ? Math.min(1, loaded / total) : 0);
          return pump();
        });
      };
      return pump();
    };
    var attempt = function() {
      fetch(listUrl).then(function(r) { return fetched(r, listUrl).json(); }).then(function(list) {
        return fetch(dataUrl).then(function(r) { return body(fetched(r, dataUrl), list.remote_package_size); })
          .then(function(bytes) {
            list.files.forEach(function(f) {
              var dir = f.filename.substring(0, f.filename.lastIndexOf('/'));
              if (dir) FS.mkdirTree(dir);
              FS.writeFile(f.filename, bytes.subarray(f.start, f.end));
            });
            _velmora_web_package_arrived(1);
          });
      }).catch(function(e) {
        if (++tries < 5) {
          console.warn('Velmora: ' + dataUrl + ' did not arrive (' + e + '), trying again');
          setTimeout(attempt, 2000 * tries);
        } else {
          console.error('Velmora: ' + dataUrl + ' did not arrive: ' + e);
          _velmora_web_package_arrived(0);
        }
      });
    };
    attempt();
  },
};

mergeInto(LibraryManager.library, LibraryVelmora);
