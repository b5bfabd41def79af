// Writing 8-bit RGB or RGBA pixels to a PNG file, for the project's tools.
#pragma once

#include <png.h>

#include <cstring>
#include <string>

namespace zembrola {

// `pixels` holds `height` rows of `width` pixels, 3 (RGB) or 4 (RGBA) bytes
// each. On failure returns false with libpng's reason in `why`.
inline bool writepngfile(const char* path, int width, int height, bool alpha,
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
  const bool written = png_image_write_to_file(&image, path, 0, pixels, stride, nullptr) != 0;
  if (!written) why = image.message;
  png_image_free(&image);
  return written;
}

}  // namespace zembrola
