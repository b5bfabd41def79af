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
    devicex: 0,      // the same in device pixels from the canvas's corner
    devicey: 0,
    sampled: [0, 0, 0, 0], // x, y, devicex, devicey as the program last read them
    marker: null,    // the canvas over the picture for its marker, where it is shown small
    held: 0,         // buttons held: 1 left, 2 right, 4 middle (as PointerEvent.buttons)
    pressed: 0,      // buttons pressed since the last read
    wheel: 0,        // notches turned since the last read, +1 away from the user
    wheelrest: 0,    // part of a notch not counted yet
    touch: null,     // the pointer id of the finger or pen that pulls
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
    page.marker = document.getElementById('marker');
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, size * size * 4), size, size);
    context.fillStyle = '#000';
    context.fillRect(0, 0, size, size);

    // Canvas pixels from a client position, through device pixels: the
    // browser paints the canvas from a whole device pixel, so the pointer's
    // device pixel counted from there gives its canvas pixel at any scale
    // (one whole block of k, or a share of a pixel where the canvas is shown
    // smaller), free of the float error of the client position and of the
    // layout's fractions of a CSS pixel.
    function place(e) {
      var ratio = window.devicePixelRatio || 1;
      var box = canvas.getBoundingClientRect();
      var left = Math.round(box.left * ratio);
      var top = Math.round(box.top * ratio);
      var across = Math.round(box.right * ratio) - left;
      var down = Math.round(box.bottom * ratio) - top;
      page.devicex = Math.floor(e.clientX * ratio - left + 1 / 64);
      page.devicey = Math.floor(e.clientY * ratio - top + 1 / 64);
      var fx = across > 0 ? Math.floor((page.devicex + 0.5) * size / across) : 0;
      var fy = down > 0 ? Math.floor((page.devicey + 0.5) * size / down) : 0;
      page.x = Math.max(-2147483648, Math.min(2147483647, fx));
      page.y = Math.max(-2147483648, Math.min(2147483647, fy));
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
      page.wheel += notches;
    }, {passive: false});

    // The frame counter for tests and benchmarks, read-only.
    var counter = {};
    Object.defineProperty(counter, 'frames', {get: function() { return page.frames; }, enumerable: true});
    Object.defineProperty(window, 'zembrola', {value: Object.freeze(counter)});
    return 0;
  },

  // The system cursor over the canvas, hidden or not; a drag that left the
  // canvas keeps the capture, and the canvas's cursor with it.
  zembrola_setcursorhidden__deps: ['$zembrolapage'],
  zembrola_setcursorhidden: function(hidden) {
    zembrolapage.canvas.style.cursor = hidden ? 'none' : 'default';
  },

  // Writes x, y, the buttons held (1 left, 2 right, 4 middle), those pressed
  // and the notches turned since the last read as five int32 at `out`.
  zembrola_readpointer__deps: ['$zembrolapage'],
  zembrola_readpointer: function(out) {
    var page = zembrolapage;
    var at = out >> 2;
    HEAP32[at] = page.x;
    HEAP32[at + 1] = page.y;
    HEAP32[at + 2] = page.held;
    HEAP32[at + 3] = page.pressed;
    HEAP32[at + 4] = page.wheel;
    page.sampled = [page.x, page.y, page.devicex, page.devicey];
    page.pressed = 0;
    page.wheel = 0;
  },

  // The reason the program cannot go on, on the console and, where the page
  // that started the program offers a place for it (the reportfailure
  // option), on the page.
  zembrola_reportfailure: function(message) {
    var text = UTF8ToString(message);
    err(text);
    if (Module['reportfailure']) Module['reportfailure'](text);
  },

  // Sends rows first .. end - 1 of the RGBA picture to the canvas.
  zembrola_showrows__deps: ['$zembrolapage'],
  zembrola_showrows: function(first, end) {
    var page = zembrolapage;
    page.context.putImageData(page.image, 0, 0, 0, first, page.image.width, end - first);
  },

  // Where the page shows the picture smaller than its pixels (its marker
  // canvas is shown, the picture's size in device pixels), the white dots
  // that the program drew beside the pointer are drawn again there as they
  // look at the screen's whole scale m: m x m device pixels, 2m from the
  // pointer's device pixel. Pure white is only ever this frame's marker.
  zembrola_redrawmarker__deps: ['$zembrolapage'],
  zembrola_redrawmarker: function() {
    var page = zembrolapage;
    var layer = page.marker;
    if (!layer || layer.hidden) return;
    var g = layer.getContext('2d');
    g.clearRect(0, 0, layer.width, layer.height);
    g.fillStyle = '#fff';
    var m = Math.max(1, Math.floor(window.devicePixelRatio || 1));
    var x = page.sampled[0], y = page.sampled[1], dx = page.sampled[2], dy = page.sampled[3];
    var n = page.image.width, data = page.image.data;
    [[-2, 0], [2, 0], [0, -2], [0, 2]].forEach(function(d) {
      var px = x + d[0], py = y + d[1];
      if (px < 0 || py < 0 || px >= n || py >= n) return;
      var i = (py * n + px) * 4;
      if (data[i] !== 255 || data[i + 1] !== 255 || data[i + 2] !== 255) return;
      g.fillRect(dx + d[0] * m - (m >> 1), dy + d[1] * m - (m >> 1), m, m);
    });
  },

  zembrola_countframe__deps: ['$zembrolapage'],
  zembrola_countframe: function() {
    zembrolapage.frames++;
  },
};

mergeInto(LibraryManager.library, zembrolawindow);
