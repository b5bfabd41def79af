#include "platform/icon.h"

#include <algorithm>
#include <array>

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

constexpr std::uint32_t opaque(int r, int g, int b) {
  return 0xff000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

// The density colours of the picture: brighter with more particles in a cell.
std::uint32_t lit(int count) {
  const int v = std::min(220, 25 * count);
  return opaque(v, v, v + 20);
}

// A lit cell one frame later: half way toward the overlay's dark red.
std::uint32_t faded(int count) {
  const int v = std::min(220, 25 * count);
  return opaque((v + 12) / 2, v / 2, (v + 20) / 2);
}

std::uint32_t cellcolour(int column, int row) {
  const int depth = row - surface[static_cast<std::size_t>(column)];
  if (depth >= 0) return lit(std::min(9, 3 + 2 * depth));
  for (const drop& d : drops) {
    if (d.column == column && d.row == row) return d.fading ? faded(d.count) : lit(d.count);
  }
  return opaque(12, 0, 0);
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

}  // namespace zembrola
