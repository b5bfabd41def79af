// The 512 x 512 picture, drawn in memory and handed to the window to show.
//
// Drawing into memory keeps the previous frame's picture for certain, which
// the fading trails rely on, and lets a test check every pixel.
//
// Blending mixes a·s + (1 − a)·d per 8-bit component, with the alpha taken in
// steps of 1/256 and the mix rounded toward the drawn colour s. A
// half-transparent colour thus halves the distance to s, and a repeated
// overlay settles exactly on its own colour, from above or from below.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zembrola {

struct rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const rgb&) const = default;
};

class canvas {
 public:
  static constexpr int width = 512;
  static constexpr int height = 512;

  canvas();  // black
  // Draws into `memory`, width x height words held by someone else for at
  // least as long as the canvas (a window's image that the display reads
  // itself); made black here.
  explicit canvas(std::uint32_t* memory);

  // Components clamped to 0..255.
  void setcolour(int r, int g, int b) {
    colour_ = 0xff000000u | std::uint32_t{component(r)} << 16 | std::uint32_t{component(g)} << 8 |
              std::uint32_t{component(b)};
  }
  void setalpha(float a);  // clamped to 0..1; NaN counts as 0
  // Covers the pixels from (left, top) to (left + w - 1, top + h - 1) that
  // lie inside the picture.
  //
  // An opaque rectangle wholly inside, as every square of the density map
  // is, needs no clipping and no blending: inline, and with its size known
  // where it is called, it comes down to a few stores.
  void fillrect(int left, int top, int w, int h) {
    if (alpha256_ == 256 && left >= 0 && top >= 0 && w > 0 && h > 0 && left <= width - w &&
        top <= height - h) {
      fillopaque(left, top, w, h);
    } else {
      fillclipped(left, top, w, h);
    }
  }
  // Sets the one pixel whose top-left corner is (x, y), if it is inside.
  void plot(int x, int y);

  rgb at(int x, int y) const;
  // Rows from the top, one 32-bit word a pixel: 0xffRRGGBB. That is the
  // layout of an X11 TrueColor window surface of depth 24 or 32 (SDL's
  // XRGB8888 and ARGB8888), so showing a row is a plain copy.
  const std::uint32_t* pixels() const { return pixels_.data(); }

  // Whether drawing may have changed row y since the last forgetchanges();
  // every row counts as changed at first.
  bool rowchanged(int y) const { return changed_[static_cast<std::size_t>(y)]; }
  void forgetchanges() { changed_.fill(false); }
  // Calls send(first, end) for each run of rows first .. end - 1 that
  // changed, top to bottom; with `all`, once for the whole picture.
  template <class F>
  void forchangedruns(bool all, F send) const {
    for (int y = 0; y < height;) {
      if (!all && !rowchanged(y)) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < height && (all || rowchanged(y))) ++y;
      send(first, y);
    }
  }

 private:
  static std::uint8_t component(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

  // Copies the colour into a rectangle that lies inside the picture; an
  // opaque fill counts as a change of every row it covers.
  void fillopaque(int left, int top, int w, int h) {
    // Held apart, as the stores into the picture might otherwise be taken
    // to change it.
    const std::uint32_t colour = colour_;
    std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(top) * width + left;
    for (int y = top; y < top + h; ++y, row += width) {
      std::fill_n(row, w, colour);
      steady_[static_cast<std::size_t>(y)] = false;
      changed_[static_cast<std::size_t>(y)] = true;
    }
  }
  // Any other fill: clipped to the picture, then copied or blended.
  void fillclipped(int left, int top, int w, int h);

  // The picture's words, black at first: its own, or memory that someone
  // else holds. A copy has memory of its own; an assignment copies the
  // words into wherever they live.
  class pixelstore {
   public:
    static constexpr std::size_t size = static_cast<std::size_t>(width) * height;
    pixelstore() : owned_(size, black), data_(owned_.data()) {}
    explicit pixelstore(std::uint32_t* memory) : data_(memory) { std::fill_n(data_, size, black); }
    pixelstore(const pixelstore& other) : owned_(other.data_, other.data_ + size), data_(owned_.data()) {}
    pixelstore& operator=(const pixelstore& other) {
      if (other.data_ != data_) std::copy_n(other.data_, size, data_);
      return *this;
    }
    std::uint32_t* data() const { return data_; }

   private:
    static constexpr std::uint32_t black = 0xff000000u;
    std::vector<std::uint32_t> owned_;  // empty where the memory is someone else's
    std::uint32_t* data_;
  };

  pixelstore pixels_;
  std::uint32_t colour_ = 0xff000000u;
  int alpha256_ = 256;

  // A full-width translucent fill that left a row unchanged will leave it
  // unchanged again, until something draws into the row: once the fading
  // overlay has settled an area, it costs nothing there.
  std::array<bool, height> steady_{};
  std::uint32_t steadycolour_ = 0;
  int steadyalpha_ = -1;

  std::array<bool, height> changed_{};
};

}  // namespace zembrola
