// Writing 8-bit RGB or RGBA pixels as PNG, for the project's tools, through
// stb_image_write: header-only, so every platform the tools build for has it,
// and it encodes the same pixels into the same bytes everywhere.
#pragma once

#include <cstdio>
#include <string>

namespace zembrola {

// `pixels` holds `height` rows of `width` pixels, 3 (RGB) or 4 (RGBA) bytes
// each. On failure returns false with the reason in `why`.
bool writepngstream(std::FILE* out, int width, int height, bool alpha, const unsigned char* pixels,
                    std::string& why);

// The same into the file at `path`, which is removed again when writing fails.
bool writepngfile(const char* path, int width, int height, bool alpha, const unsigned char* pixels,
                  std::string& why);

}  // namespace zembrola
