// What the probes make of a 512 x 512 picture read back from a screen, the
// X server's or a compositor's: the picture saved, and its cells counted by
// kind per band of 64 pixel rows, as the end-to-end scripts read them.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "render/colours.h"
#include "sim/cellindex.h"
#include "tools/pngfile.h"

namespace picturesummary {

using zembrola::canvas;
static_assert(canvas::width == canvas::height, "the picture is square");
inline constexpr int side = canvas::width;
inline constexpr int cell = zembrola::cellpixels;
inline constexpr int cells = side / cell;
inline constexpr int bands = 8;  // of 16 cell rows, 64 pixels each

// A colour read back, 8-bit levels.
struct rgb {
  int r, g, b;
};

// How far a channel read back as 8 bits may lie from the colour drawn: one
// step of the visual's channel where it has fewer than 8 bits (depth 16),
// nothing otherwise.
inline rgb slack{0, 0, 0};

// A cell drawn this very frame has a density colour: grey with a fixed lift
// of blue, at least as bright as one particle's. The fading overlay breaks
// that pattern in the next frame.
inline constexpr zembrola::rgb oneparticle = zembrola::densitycolour(1);
inline constexpr int bluelift = oneparticle.b - oneparticle.r;
static_assert(oneparticle.r == oneparticle.g && bluelift > 0);
inline bool lit(rgb c) {
  return c.r >= oneparticle.r - slack.r && std::abs(c.g - c.r) <= slack.r + slack.g &&
         std::abs(c.b - (c.r + bluelift)) <= slack.r + slack.b;
}
// The brightest density colours: eight or more particles in a cell this
// very frame.
inline bool bright(rgb c) { return lit(c) && c.r >= zembrola::densitycolour(8).r - slack.r; }
// What an area with no particles settles to under the fading overlay: the
// fade colour, give or take what a visual with fewer bits a channel makes of
// it.
inline constexpr zembrola::rgb fade = zembrola::fadecolour;
inline bool darkred(rgb c) {
  return c.r >= fade.r / 2 && c.r <= fade.r + 8 && c.g <= fade.g + 4 && c.b <= fade.b + 4;
}

// Saves the picture, side x side pixels, as PNG; says why not as `who`.
inline bool writepicture(const char* path, const std::vector<rgb>& px, const char* who) {
  std::vector<unsigned char> bytes;
  bytes.reserve(px.size() * 3);
  for (const rgb& c : px) {
    bytes.push_back(static_cast<unsigned char>(c.r));
    bytes.push_back(static_cast<unsigned char>(c.g));
    bytes.push_back(static_cast<unsigned char>(c.b));
  }
  std::string why;
  if (zembrola::writepngfile(path, side, side, false, bytes.data(), why)) return true;
  std::fprintf(stderr, "%s: %s: %s\n", who, path, why.c_str());
  return false;
}

// Prints the "lit", "bright" and "darkred" lines (cells per band of rows,
// top band first, 2048 cells a band), "litcolumns" (lit cells per band of
// 64 pixel columns, left first), two sample colours and the count of blocks
// that were not of one colour.
inline void print(const std::vector<rgb>& px, int mixedblocks) {
  // Each cell is one flat 4 x 4 square; its inner pixel speaks for it.
  std::array<int, bands> litcells{}, brightcells{}, darkcells{}, litcolumns{};
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const rgb c = px[static_cast<std::size_t>((row * cell + 1) * side + col * cell + 1)];
      const int band = row / (cells / bands);
      if (lit(c)) ++litcells[static_cast<std::size_t>(band)];
      if (lit(c)) ++litcolumns[static_cast<std::size_t>(col / (cells / bands))];
      if (bright(c)) ++brightcells[static_cast<std::size_t>(band)];
      if (darkred(c)) ++darkcells[static_cast<std::size_t>(band)];
    }
  }
  std::printf("lit");
  for (int n : litcells) std::printf(" %d", n);
  std::printf("\nbright");
  for (int n : brightcells) std::printf(" %d", n);
  std::printf("\ndarkred");
  for (int n : darkcells) std::printf(" %d", n);
  std::printf("\nlitcolumns");
  for (int n : litcolumns) std::printf(" %d", n);
  const rgb top = px[static_cast<std::size_t>(10 * side + 10)];
  const rgb bottom = px[static_cast<std::size_t>(509 * side + 256)];
  std::printf("\nsample top=%d,%d,%d bottom=%d,%d,%d\n", top.r, top.g, top.b, bottom.r, bottom.g, bottom.b);
  std::printf("mixedblocks %d\n", mixedblocks);
}

}  // namespace picturesummary
