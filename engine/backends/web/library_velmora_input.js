// Input for WebInput: pointer events on the canvas (mouse and one primary touch), the wheel, keys,
// and the hidden text input that receives typed text, input methods, phone keyboards and paste.

var LibraryVelmoraInput = {
  $VelmoraInput__deps: ['$Velmora'],
  $VelmoraInput: {
    modifiers: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    },

    text: null,          // the hidden input element that receives typed text
    textWanted: false,   // a text field is being edited (touch devices show their keyboard)
    pasteShortcut: false,
    sentinel: ' ',
    // Listens on the canvas (pointer, wheel) and the window (keys); toCanvas maps page pixels
    // to canvas pixels.
    install: function(canvas, toCanvas) {
      var buttons = 0, primary = -1;
      var touchLike = function(e) { return e.pointerType === 'touch' || e.pointerType === 'pen'; };
      var send = function(type, e, button) {
        var p = toCanvas(e.clientX, e.clientY);
        _velmora_web_on_pointer(type, p[0], p[1], button, buttons, touchLike(e) ? 1 : 0, VelmoraInput.modifiers(e));
      };
      // Mouse buttons: page 0 left, 1 middle, 2 right → engine 0 left, 1 right, 2 middle.
      var engineButton = function(b) { return b === 1 ? 2 : b === 2 ? 1 : b; };
      canvas.addEventListener('pointerdown', function(e) {
        if (touchLike(e)) {
          // One primary pointer: a second finger is not a second hand.
          if (!e.isPrimary || primary !== -1) return;
          primary = e.pointerId;
        }
        var b = engineButton(e.button);
        if (b < 0 || b > 2) return;
        buttons |= 1 << b;
        try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
        VelmoraInput.focusText(false);
        send(0, e, b);
        e.preventDefault();
      });
      var up = function(e) {
        if (touchLike(e)) {
          if (e.pointerId !== primary) return;
          primary = -1;
        }
        var b = engineButton(e.button);
        if (b < 0 || b > 2) b = 0;
        if (!touchLike(e) && !(buttons & (1 << b))) return;
        buttons &= ~(1 << b);
        send(1, e, b);
        VelmoraInput.focusText(false);
        e.preventDefault();
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', up);
      canvas.addEventListener('pointermove', function(e) {
        if (touchLike(e)) {
          if (e.pointerId === primary) send(2, e, 0);
          return;
        }
        // A second mouse button pressed or released while another is held comes as a move.
        var b = e.button >= 0 ? engineButton(e.button) : -1;
        if (b >= 0 && b <= 2 && ((e.buttons & (1 << b)) !== 0) !== ((buttons & (1 << b)) !== 0)) {
          var down = (e.buttons & (1 << b)) !== 0;
          buttons = down ? (buttons | (1 << b)) : (buttons & ~(1 << b));
          send(down ? 0 : 1, e, b);
          return;
        }
        send(2, e, 0);
      });
      canvas.addEventListener('wheel', function(e) {
        // In lines; +y is away from the user (the page's deltaY grows towards the user).
        var k = e.deltaMode === 1 ? 1 : e.deltaMode === 2 ? 10 : 1 / 33;
        var p = toCanvas(e.clientX, e.clientY);
        _velmora_web_on_scroll(p[0], p[1], -e.deltaX * k, -e.deltaY * k);
        e.preventDefault();
      }, {passive: false});
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

      var keys = function(down) {
        return function(e) {
          var editing = document.activeElement === VelmoraInput.text;
          if (document.activeElement && document.activeElement !== document.body &&
              document.activeElement !== canvas && !editing) return;  // another page control
          var handled = Velmora.withStrings([e.code || '', e.key || ''], function(code, key) {
            return _velmora_web_on_key(down ? 1 : 0, code, key, e.repeat ? 1 : 0, VelmoraInput.modifiers(e));
          });
          var shortcut = (e.ctrlKey || e.metaKey) && !e.altKey;
          if (down && shortcut && (e.key === 'v' || e.key === 'V')) {
            // The paste event that follows brings the text (reading the clipboard directly
            // needs a permission prompt).
            VelmoraInput.pasteShortcut = true;
            return;
          }
          // Keys the game handles itself must not also edit the hidden input or move the page;
          // printable keys go on to the input, whose input event brings the typed text.
          if (handled && ((e.key || '').length !== 1 || shortcut)) e.preventDefault();
        };
      };
      window.addEventListener('keydown', keys(true));
      window.addEventListener('keyup', keys(false));

      var input = VelmoraInput.text = document.getElementById('velmora-text') || document.createElement('input');
      if (!input.parentNode) {
        input.id = 'velmora-text';
        document.body.appendChild(input);
      }
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('aria-hidden', 'true');
      input.value = VelmoraInput.sentinel;
      var composing = false;
      var reset = function() {
        input.value = VelmoraInput.sentinel;
        try { input.setSelectionRange(1, 1); } catch (x) {}
      };
      var typed = function(text) {
        if (text) Velmora.withStrings([text], function(p) { _velmora_web_on_text(p); });
      };
      var press = function(code) {
        Velmora.withStrings([code, ''], function(c, k) {
          _velmora_web_on_key(1, c, k, 0, 0);
          _velmora_web_on_key(0, c, k, 0, 0);
        });
      };
      input.addEventListener('compositionstart', function() { composing = true; });
      input.addEventListener('compositionend', function(e) {
        composing = false;
        typed(e.data);
        reset();
      });
      input.addEventListener('input', function(e) {
        if (composing) return;
        var kind = e.inputType || '';
        // Phone keyboards often send no usable key events: their edits arrive here.
        if (kind === 'deleteContentBackward') press('Backspace');
        else if (kind === 'deleteContentForward') press('Delete');
        else if (kind === 'insertLineBreak' || kind === 'insertParagraph') press('Enter');
        else if (kind !== 'insertFromPaste') typed(e.data !== null && e.data !== undefined
                                                   ? e.data : input.value.replace(VelmoraInput.sentinel, ''));
        reset();
      });
      input.addEventListener('paste', function(e) {
        var text = e.clipboardData ? e.clipboardData.getData('text') : '';
        e.preventDefault();
        Velmora.withStrings([text], function(p) { _velmora_web_on_paste(p, VelmoraInput.pasteShortcut ? 1 : 0); });
        VelmoraInput.pasteShortcut = false;
      });
      input.addEventListener('copy', function(e) { e.preventDefault(); });
      input.addEventListener('cut', function(e) { e.preventDefault(); });
    },
    // Desktop: the hidden input holds the keyboard focus while the game runs, so that typing,
    // dead keys, input methods and paste all work. Touch devices focus it only while a text
    // field is edited, because focusing it brings up their keyboard.
    focusText: function(force) {
      var input = VelmoraInput.text;
      if (!input) return;
      var touch = navigator.maxTouchPoints > 0 && matchMedia && matchMedia('(pointer: coarse)').matches;
      if (touch && !VelmoraInput.textWanted && !force) return;
      if (document.activeElement !== input) input.focus({preventScroll: true});
    },
  },

  // A text field started (kind: 0 text, 1 password, 2 number, 3 email) or ended (kind -1).
  velmora_text_entry__deps: ['$VelmoraInput'],
  velmora_text_entry: function(kind) {
    var input = VelmoraInput.text;
    if (!input) return;
    VelmoraInput.textWanted = kind >= 0;
    if (kind >= 0) {
      input.type = kind === 1 ? 'password' : kind === 3 ? 'email' : 'text';
      input.inputMode = kind === 2 ? 'decimal' : kind === 3 ? 'email' : 'text';
      input.value = VelmoraInput.sentinel;
      VelmoraInput.focusText(true);
    } else {
      input.type = 'text';
      var touch = navigator.maxTouchPoints > 0;
      if (touch && document.activeElement === input) input.blur();
    }
  },

  velmora_clipboard_write__deps: ['$VelmoraInput'],
  velmora_clipboard_write: function(textPtr) {
    var text = UTF8ToString(textPtr);
    if (typeof navigator !== 'undefined' && navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).catch(function() {});
  },};

mergeInto(LibraryManager.library, LibraryVelmoraInput);
