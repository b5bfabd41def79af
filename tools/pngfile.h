// Writing 8-bit RGB or RGBA pixels as PNG, for the project's tools.
#pragma once

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zembrola {

// `pixels` holds `height` rows of `width` pixels, 3 (RGB) or 4 (RGBA) bytes
// each. On failure returns false with libpng's reason in `why`.
inline bool writepngstream(std::FILE* out, int width, int height, bool alpha,
                           const unsigned char* pixels, std::string& why) {
  // The simplified API reports errors through its result instead of longjmp,
  // which would skip C++ destructors.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int stride = width * (alpha ? 4 : 3);
  const bool written = png_image_write_to_stdio(&image, out, 0, pixels, stride, nullptr) != 0;
  if (!written) why = image.message;
  png_image_free(&image);
  return written;
}

// The same into the file at `path`, which is removed again when writing fails.
inline bool writepngfile(const char* path, int width, int height, bool alpha,
                         const unsigned char* pixels, std::string& why) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  bool written = writepngstream(out, width, height, alpha, pixels, why);
  if (std::fclose(out) != 0 && written) {
    why = std::strerror(errno);
    written = false;
  }
  if (!written) std::remove(path);
  return written;
}

}  // namespace zembrola
