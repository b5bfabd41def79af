#include "tools/headless/png.h"

#include <png.h>

#include <cstring>
#include <vector>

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
  // The simplified API reports errors through its result instead of longjmp,
  // which would skip C++ destructors.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_stdio(&image, out, 0, rgb.data(), w * 3, nullptr) != 0;
  if (!written) why = image.message;
  png_image_free(&image);
  return written;
}

}  // namespace zembrola::headless
