#include "tools/headless/png.h"

#include <vector>

#include "tools/pngfile.h"

namespace zembrola::headless {

bool writepng(std::FILE* out, const canvas& picture, std::string& why) {
  constexpr int w = canvas::width;
  constexpr int h = canvas::height;
  // The canvas keeps a fourth byte per pixel that is always opaque; the file
  // has none.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  const std::uint32_t* src = picture.pixels();  // 0xffRRGGBB
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    rgb[i * 3 + 0] = static_cast<unsigned char>(src[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(src[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(src[i]);
  }
  return writepngstream(out, w, h, false, rgb.data(), why);
}

}  // namespace zembrola::headless
