#include "tools/icon/icofile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zembrola {
namespace {

std::uint32_t read16(const std::vector<unsigned char>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8;
}
std::uint32_t read32(const std::vector<unsigned char>& b, std::size_t at) {
  return read16(b, at) | read16(b, at + 2) << 16;
}

// Every pixel different, and the top left one transparent: a picture whose
// rows cannot be mistaken for one another.
iconimage pattern(int size) {
  iconimage image{size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto p = static_cast<std::uint32_t>(y * size + x);
      image.pixels.push_back(x == 0 && y == 0 ? 0x00123456u : 0xff000000u | p);
    }
  }
  return image;
}

// The directory points at each image in turn; each is a bitmap twice as high
// as wide (colour and mask), stored from the bottom row up, with the mask set
// exactly where the picture is transparent. 20 pads its mask rows, 256 is
// written as 0 in the one-byte size fields.
TEST(Icofile, DirectoryBitmapsAndMasksAgreeWithThePictures) {
  const std::vector<int> sizes{16, 20, 256};
  std::vector<iconimage> images;
  for (const int size : sizes) images.push_back(pattern(size));
  const std::vector<unsigned char> ico = icofile(images);

  ASSERT_EQ(read16(ico, 0), 0u);
  ASSERT_EQ(read16(ico, 2), 1u);
  ASSERT_EQ(read16(ico, 4), sizes.size());
  std::size_t expectedoffset = 6 + 16 * sizes.size();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int size = sizes[i];
    const auto s = static_cast<std::size_t>(size);
    SCOPED_TRACE(size);
    const std::size_t entry = 6 + 16 * i;
    EXPECT_EQ(ico.at(entry), size & 0xff);
    EXPECT_EQ(ico.at(entry + 1), size & 0xff);
    EXPECT_EQ(read16(ico, entry + 6), 32u);
    const std::size_t maskrow = (s + 31) / 32 * 4;
    const std::size_t bytes = 40 + s * s * 4 + maskrow * s;
    EXPECT_EQ(read32(ico, entry + 8), bytes);
    ASSERT_EQ(read32(ico, entry + 12), expectedoffset);

    const std::size_t bitmap = expectedoffset;
    EXPECT_EQ(read32(ico, bitmap + 4), s);
    EXPECT_EQ(read32(ico, bitmap + 8), 2 * s);
    const std::size_t colour = bitmap + 40;
    const std::vector<std::uint32_t>& p = images[i].pixels;
    EXPECT_EQ(read32(ico, colour), p[(s - 1) * s]);                  // bottom left first
    EXPECT_EQ(read32(ico, colour + (s - 1) * s * 4), p[0]);          // top left in the last row
    EXPECT_EQ(read32(ico, colour + (s * s - 1) * 4), p[s - 1]);      // top right
    const std::size_t mask = colour + s * s * 4;
    EXPECT_EQ(ico.at(mask), 0);                                  // bottom row: all opaque
    EXPECT_EQ(ico.at(mask + (s - 1) * maskrow), 0x80);           // top left transparent
    expectedoffset += bytes;
  }
  EXPECT_EQ(ico.size(), expectedoffset);
}

}  // namespace
}  // namespace zembrola
