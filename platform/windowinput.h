// What a window hears of the user, kept once whatever the backend: the
// backend only fills it in, from its events and its queries, and takes the
// frame's pointer sample, the cursor's state and the close request from it,
// so that their rules are the same on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/canvas.h"
#include "platform/pointersample.h"

namespace zembrola {

class windowinput {
 public:
  // Buttons as bits. `otherbutton` stands for any further button a mouse
  // has: it sampled as none of the three, but it holds the pointer like one.
  static constexpr unsigned leftbutton = 1;
  static constexpr unsigned rightbutton = 2;
  static constexpr unsigned middlebutton = 4;
  static constexpr unsigned otherbutton = 8;
  // A wheel notch in the units of the finest wheel a backend reports
  // (Windows's); a backend that counts whole notches turns n * notch.
  static constexpr std::int64_t notch = 120;

  // Where the backend finds the pointer at a sample, in device pixels from
  // the window's corner, and whether that is inside the window.
  struct where {
    int x = 0;
    int y = 0;
    bool inside = false;
  };
  // The picture's place in the window: its corner in device pixels, and the
  // device pixels a canvas pixel takes each way.
  struct layout {
    int left = 0;
    int top = 0;
    int scale = 1;
  };

  // The backend's part, as it hears of each.
  //
  // Buttons went down. Each counts as held in the next sample even if it is
  // up again by then: a click shorter than a frame (a touchpad tap, a tool's
  // click) is then one frame held, and its press is seen.
  void press(unsigned buttons) { pressed_ |= buttons; }
  // The wheel turned by `units` of 1/notch, positive away from the user.
  void turn(std::int64_t units) { wheel_ += units; }
  void requestclose() { closerequest_ = true; }
  // Asked for by the program (window::hidecursor): from now on the cursor
  // is hidden over the picture (cursorhiddenat).
  void askcursorhidden() { cursorasked_ = true; }

  // The frame's sample, taken at clock reading `now` with the buttons `held`
  // now and the pointer `at`, or nullptr where the backend cannot tell where
  // it is. The position counts when the pointer is inside the window, and
  // outside it only while a button is held, which keeps pulling; otherwise
  // the last one that counted stays. It is taken to canvas pixels with the
  // picture's layout at this sample.
  pointersample sample(std::uint32_t now, unsigned held, const where* at, layout picture);

  // Whether the system cursor is to be hidden at this sample: once the
  // program asked, and only while the pointer is over the picture. During a
  // drag a window system shows the window's cursor wherever the pointer goes,
  // so a cursor hidden for the whole window would hide it everywhere.
  bool cursorhiddenat(const pointersample& s) const {
    return cursorasked_ && s.x >= 0 && s.x < canvas::width && s.y >= 0 && s.y < canvas::height;
  }
  // Whether the program has asked yet (askcursorhidden).
  bool cursorhiddenasked() const { return cursorasked_; }
  // The cursor's state at this sample when it differs from the one last
  // told, else nothing: for a window system that keeps the cursor it was
  // given, so that it is set only on a change.
  std::optional<bool> cursorchange(const pointersample& s) {
    const bool hide = cursorhiddenat(s);
    if (hide == cursorhidden_) return std::nullopt;
    cursorhidden_ = hide;
    return hide;
  }

  bool closepending() const { return closerequest_; }
  // True once for every close request since the previous call.
  bool takeclose() { return std::exchange(closerequest_, false); }

 private:
  unsigned pressed_ = 0;     // went down since the last sample
  int x_ = 0;                // the last position that counted, window pixels
  int y_ = 0;
  std::int64_t wheel_ = 0;   // in 1/notch
  bool closerequest_ = false;
  bool cursorasked_ = false;
  bool cursorhidden_ = false;  // as last told by cursorchange
};

// The close check of a desktop window, whose backend offers pumpevents()
// (brings the events up to date), unseen() (minimised, hidden: nobody sees
// what would be drawn) and waitforevents() (blocks until the window system
// has something). While the window cannot be seen no frame runs: this waits,
// with no timeout and no work, for the window to be shown again or asked to
// close. The next frame is then late, and the pacing starts again from it.
template <class backend>
bool closecheck(windowinput& input, backend& b) {
  b.pumpevents();
  while (!input.closepending() && b.unseen()) {
    b.waitforevents();
    b.pumpevents();
  }
  return input.takeclose();
}

// What the screen holds of the picture, and so what a present sends: the
// runs of rows that drawing changed since the last present, or every row
// where the screen's copy is not known (at first, after an exposure or a new
// layout); and the margins beside the picture, where the window is larger
// than it, when they may show an old picture.
class screencopy {
 public:
  // The window system lost what was shown.
  void lost() { rows_ = true; }
  // The picture lies elsewhere in the window now (a new size or layout).
  void moved() { rows_ = margins_ = true; }

  // The present: clearmargins() when they may be stale, then
  // sendrun(first, end) for each run of rows first .. end - 1 to be sent.
  template <class C, class F>
  void present(canvas& picture, C clearmargins, F sendrun) {
    if (std::exchange(margins_, false)) clearmargins();
    picture.forchangedruns(rows_, sendrun);
    rows_ = false;
    picture.forgetchanges();
  }

 private:
  bool rows_ = true;
  bool margins_ = true;
};

}  // namespace zembrola
