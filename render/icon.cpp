#include "render/icon.h"

#include <algorithm>
#include <array>

#include "render/colours.h"

namespace zembrola {

namespace {

constexpr int cells = 16;  // across and down

// The first liquid row of each column: a gentle wave, higher on the left
// where the liquid was last pulled.
constexpr std::array<int, cells> surface = {7, 7, 7, 8, 8, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11};

struct drop {
  int column, row, count;
  bool fading;  // drawn a frame ago
};
// Cells thrown above the pool, some of them already fading.
constexpr std::array<drop, 7> drops = {{{3, 5, 4, false},
                                        {4, 4, 3, false},
                                        {2, 3, 6, true},
                                        {6, 6, 3, false},
                                        {9, 7, 5, false},
                                        {10, 5, 6, true},
                                        {12, 9, 4, false}}};

constexpr std::uint32_t opaque(rgb c) {
  return 0xff000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b);
}

// A cell as the density map draws it.
std::uint32_t lit(int count) { return opaque(densitycolour(count)); }

// A lit cell one frame later: half way toward the overlay's colour.
std::uint32_t faded(int count) {
  const rgb c = densitycolour(count);
  const auto half = [](int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); };
  return opaque({half(c.r, fadecolour.r), half(c.g, fadecolour.g), half(c.b, fadecolour.b)});
}

std::uint32_t cellcolour(int column, int row) {
  const int depth = row - surface[static_cast<std::size_t>(column)];
  if (depth >= 0) return lit(std::min(9, 3 + 2 * depth));
  for (const drop& d : drops) {
    if (d.column == column && d.row == row) return d.fading ? faded(d.count) : lit(d.count);
  }
  return opaque(fadecolour);
}

}  // namespace

std::vector<std::uint32_t> drawicon(int size) {
  if (size <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const long long radius = std::max(1, size / 8);  // of the rounded corners
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance into the corner square, 0 outside of it.
      const long long dx = std::max<long long>({0, radius - x, x - (size - 1 - radius)});
      const long long dy = std::max<long long>({0, radius - y, y - (size - 1 - radius)});
      const bool inside = dx * dx + dy * dy <= radius * radius;
      const int column = static_cast<int>(static_cast<long long>(x) * cells / size);
      const int row = static_cast<int>(static_cast<long long>(y) * cells / size);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          inside ? cellcolour(column, row) : 0u;
    }
  }
  return pixels;
}

std::vector<std::uint32_t> drawmaskableicon(int size) {
  if (size <= 0) return {};
  // A rounded square of side s with corners of radius s / 8 reaches
  // (3 / 8 * sqrt(2) + 1 / 8) * s, about 0.655 * s, from its centre: at three
  // fifths of the size that is 0.393 * size, inside the circle of 0.4 * size.
  const int inner = size * 3 / 5;
  const int offset = (size - inner) / 2;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                    opaque(fadecolour));
  const std::vector<std::uint32_t> icon = drawicon(inner);
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      const std::uint32_t p = icon[static_cast<std::size_t>(y) * static_cast<std::size_t>(inner) +
                                   static_cast<std::size_t>(x)];
      // The rounded corners are transparent: the background shows there.
      if ((p >> 24) == 0) continue;
      pixels[static_cast<std::size_t>(y + offset) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(x + offset)] = p;
    }
  }
  return pixels;
}

}  // namespace zembrola
