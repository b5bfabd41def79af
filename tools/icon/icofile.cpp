#include "tools/icon/icofile.h"

namespace zembrola {

namespace {
void put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  put16(out, v & 0xffffu);
  put16(out, v >> 16);
}

constexpr std::uint32_t directorybytes = 6;
constexpr std::uint32_t entrybytes = 16;
constexpr std::uint32_t headerbytes = 40;  // BITMAPINFOHEADER

// Mask rows are padded to whole 32-bit words.
std::uint32_t maskrowbytes(int size) { return static_cast<std::uint32_t>((size + 31) / 32 * 4); }

std::uint32_t imagebytes(int size) {
  const auto s = static_cast<std::uint32_t>(size);
  return headerbytes + s * s * 4 + maskrowbytes(size) * s;
}
}  // namespace

std::vector<unsigned char> icofile(const std::vector<iconimage>& images) {
  std::vector<unsigned char> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = directorybytes + entrybytes * static_cast<std::uint32_t>(images.size());
  for (const iconimage& image : images) {
    // 256 is written as 0: the field is one byte.
    out.push_back(static_cast<unsigned char>(image.size & 0xff));
    out.push_back(static_cast<unsigned char>(image.size & 0xff));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, imagebytes(image.size));
    put32(out, offset);
    offset += imagebytes(image.size);
  }
  for (const iconimage& image : images) {
    const auto s = static_cast<std::uint32_t>(image.size);
    put32(out, headerbytes);
    put32(out, s);
    put32(out, s * 2);  // the colour rows and the mask rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // BI_RGB
    put32(out, imagebytes(image.size) - headerbytes);
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, palette: none
    // Bitmaps run from the bottom row up; each pixel B, G, R, A.
    for (int y = image.size - 1; y >= 0; --y) {
      for (int x = 0; x < image.size; ++x) put32(out, image.pixels[static_cast<std::size_t>(y) * s + static_cast<std::size_t>(x)]);
    }
    // A set mask bit leaves the screen as it is: the transparent pixels.
    for (int y = image.size - 1; y >= 0; --y) {
      std::vector<unsigned char> row(maskrowbytes(image.size), 0);
      for (int x = 0; x < image.size; ++x) {
        const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * s + static_cast<std::size_t>(x)];
        if ((p >> 24) == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
      }
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  return out;
}

}  // namespace zembrola
