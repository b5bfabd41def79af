#include "platform/window.h"

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/windowinput.h"

// The page side, in window.js.
extern "C" {
int zembrola_openwindow(const char* title, std::uint8_t* rgba, int size);
void zembrola_setcursorhidden(int hidden);
void zembrola_readpointer(std::int32_t* out);
void zembrola_showrows(int first, int end);
void zembrola_redrawmarker();
void zembrola_countframe();
}

namespace zembrola {

namespace {
constexpr int side = canvas::width;
static_assert(canvas::width == canvas::height);
}  // namespace

struct window::state {
  // The picture as the canvas takes it: bytes R, G, B, A. It stays where it
  // is (the wasm memory does not grow), so the page keeps one view of it.
  std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side);
  windowinput input;
  screencopy copy;
};

// The icon is the page's, named in its manifest.
window::window(const char* title, iconsource) : state_(std::make_unique<state>()) {
  const int failed =
      zembrola_openwindow(title, reinterpret_cast<std::uint8_t*>(state_->rgba.data()), side);
  if (failed == 1) throw windowerror("the page has no canvas named \"zembrola\"");
  if (failed != 0) throw windowerror("the browser offers no 2-D canvas");
}

window::~window() = default;

// The page takes bytes of its own order: the rows are converted anyway (present()).
std::unique_ptr<canvas> window::makepicture() { return std::make_unique<canvas>(); }

void window::hidecursor() { state_->input.askcursorhidden(); }

pointersample window::pointer() {
  state& st = *state_;
  // The browser runs its event handlers between animation frames, so the
  // page's pointer state already holds every event so far.
  std::int32_t v[5];
  zembrola_readpointer(v);
  st.input.press(static_cast<unsigned>(v[3]));
  st.input.turn(v[4] * windowinput::notch);
  // The page hears of the pointer only over the canvas, or outside it while
  // a press holds the capture: every position it has counts.
  const windowinput::where at{v[0], v[1], true};
  const pointersample s = st.input.sample(millisecondclock(), static_cast<unsigned>(v[2]), &at, {});
  if (const std::optional<bool> hide = st.input.cursorchange(s)) zembrola_setcursorhidden(*hide ? 1 : 0);
  return s;
}

void window::present(canvas& picture) {
  state& s = *state_;
  // Runs of changed rows only: sending rows is what costs. The canvas is the
  // picture's size: no margins.
  s.copy.present(picture, [] {}, [&](int first, int end) {
    // 0xffRRGGBB words are bytes B, G, R, A in memory: swap red and blue.
    const std::uint32_t* from = picture.pixels();
    for (std::size_t i = static_cast<std::size_t>(first) * side, n = static_cast<std::size_t>(end) * side;
         i < n; ++i) {
      const std::uint32_t w = from[i];
      s.rgba[i] = (w & 0xff00ff00u) | ((w >> 16) & 0xffu) | ((w & 0xffu) << 16);
    }
    zembrola_showrows(first, end);
  });
  // Where the page shows the picture too small for its single pixels.
  zembrola_redrawmarker();
  zembrola_countframe();
}

// A page is closed by the browser, which simply stops running it.
bool window::closerequested() { return false; }

}  // namespace zembrola
