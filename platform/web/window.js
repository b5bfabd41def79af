// The page side of the web window: the 2-D canvas, the pointer and the frame
// counter. The C++ side (window.cpp) calls these functions; everything they
// keep lives in $zembrolapage, out of the page's global names.
var zembrolawindow = {
  $zembrolapage: {
    canvas: null,
    context: null,
    image: null,     // ImageData over the RGBA rows in wasm memory
    x: 0,            // last position in canvas pixels
    y: 0,
    held: 0,         // buttons held: 1 left, 2 right, 4 middle (as PointerEvent.buttons)
    pressed: 0,      // buttons pressed since the last sample, so a short press still counts
    wheel: 0,        // notches, +1 away from the user, wrapping like an int32
    wheelrest: 0,    // part of a notch not counted yet
    touch: null,     // the pointer id of the finger or pen that pulls
    hidecursor: false,
    cursor: '',      // the canvas's cursor style as last set
    menuguard: false, // a right press began on the canvas: its context menu is not shown
    frames: 0,       // frames shown
  },

  zembrola_openwindow__deps: ['$zembrolapage'],
  zembrola_openwindow: function(title, rgba, size) {
    var page = zembrolapage;
    document.title = UTF8ToString(title);
    var canvas = document.getElementById('zembrola');
    if (!canvas || !canvas.getContext) return 1;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 2;
    canvas.width = size;
    canvas.height = size;
    page.canvas = canvas;
    page.context = context;
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, size * size * 4), size, size);
    context.fillStyle = '#000';
    context.fillRect(0, 0, size, size);

    // Canvas pixels from a client position: the canvas may be scaled down
    // by the page's style on a small screen.
    function place(e) {
      var box = canvas.getBoundingClientRect();
      var fx = box.width > 0 ? (e.clientX - box.left) * size / box.width : 0;
      var fy = box.height > 0 ? (e.clientY - box.top) * size / box.height : 0;
      page.x = Math.max(-2147483648, Math.min(2147483647, Math.floor(fx)));
      page.y = Math.max(-2147483648, Math.min(2147483647, Math.floor(fy)));
      // The cursor is hidden over the canvas only, also while a drag that
      // left it keeps the capture. Set only when it changes: every write
      // restyles the page, and moves come at every frame while stirring.
      var over = page.x >= 0 && page.x < size && page.y >= 0 && page.y < size;
      var cursor = page.hidecursor && over ? 'none' : 'default';
      if (cursor !== page.cursor) canvas.style.cursor = page.cursor = cursor;
    }
    function mousebuttons(buttons) {
      var now = buttons & 7;
      if (now & ~page.held & 2) page.menuguard = true;
      page.pressed |= now & ~page.held;
      page.held = now;
    }
    // A finger or a pen is the left button; the first one down pulls and
    // others are ignored until it lifts.
    function ispulling(e) {
      return e.pointerType === 'mouse' || e.pointerId === page.touch;
    }
    canvas.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (e.pointerType === 'mouse') {
        mousebuttons(e.buttons);
      } else {
        if (page.touch !== null) return;
        page.touch = e.pointerId;
        page.pressed |= 1;
        page.held = 1;
      }
      place(e);
      // Positions keep coming while the pointer is down, also outside.
      canvas.setPointerCapture(e.pointerId);
    });
    canvas.addEventListener('pointermove', function(e) {
      if (!ispulling(e)) return;
      if (e.pointerType === 'mouse') mousebuttons(e.buttons);
      place(e);
    });
    function lift(e) {
      if (!ispulling(e)) return;
      if (e.pointerType === 'mouse') {
        mousebuttons(e.buttons);
      } else {
        page.touch = null;
        page.held = 0;
      }
      place(e);
    }
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', function(e) {
      if (!ispulling(e)) return;
      if (e.pointerType !== 'mouse') page.touch = null;
      page.held = 0;
    });
    // A release outside the page may never be reported.
    window.addEventListener('blur', function() {
      page.held = 0;
      page.touch = null;
    });
    // Only the program acts on the buttons: no context menu, no middle-click
    // autoscroll or paste, no scrolling or zooming by touch (the style sets
    // touch-action) or by the wheel over the canvas.
    // Some systems open the menu at the release, which may be outside.
    window.addEventListener('contextmenu', function(e) {
      if (e.target !== canvas && !page.menuguard) return;
      e.preventDefault();
      page.menuguard = false;
    });
    canvas.addEventListener('mousedown', function(e) { if (e.button === 1) e.preventDefault(); });
    canvas.addEventListener('auxclick', function(e) { e.preventDefault(); });
    canvas.addEventListener('wheel', function(e) {
      e.preventDefault();
      // One notch of a mouse wheel: 100 pixels in Chromium, 3 lines in Firefox.
      var unit = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
      page.wheelrest -= e.deltaY / unit;
      var notches = Math.trunc(page.wheelrest);
      page.wheelrest -= notches;
      page.wheel = (page.wheel + notches) | 0;
    }, {passive: false});

    // The frame counter for tests and benchmarks, read-only.
    var counter = {};
    Object.defineProperty(counter, 'frames', {get: function() { return page.frames; }, enumerable: true});
    Object.defineProperty(window, 'zembrola', {value: Object.freeze(counter)});
    return 0;
  },

  zembrola_hidecursor__deps: ['$zembrolapage'],
  zembrola_hidecursor: function() {
    zembrolapage.hidecursor = true;
    zembrolapage.canvas.style.cursor = zembrolapage.cursor = 'none';
  },

  // Writes x, y, the three held states and the wheel as six int32 at `out`.
  zembrola_readpointer__deps: ['$zembrolapage'],
  zembrola_readpointer: function(out) {
    var page = zembrolapage;
    var buttons = page.held | page.pressed;
    page.pressed = 0;
    var at = out >> 2;
    HEAP32[at] = page.x;
    HEAP32[at + 1] = page.y;
    HEAP32[at + 2] = buttons & 1;
    HEAP32[at + 3] = (buttons >> 1) & 1;
    HEAP32[at + 4] = (buttons >> 2) & 1;
    HEAP32[at + 5] = page.wheel;
  },

  // Sends rows first .. end - 1 of the RGBA picture to the canvas.
  zembrola_showrows__deps: ['$zembrolapage'],
  zembrola_showrows: function(first, end) {
    var page = zembrolapage;
    page.context.putImageData(page.image, 0, 0, 0, first, page.image.width, end - first);
  },

  zembrola_countframe__deps: ['$zembrolapage'],
  zembrola_countframe: function() {
    zembrolapage.frames++;
  },
};

mergeInto(LibraryManager.library, zembrolawindow);
