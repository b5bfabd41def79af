// The picture as a 512 x 512 8-bit RGB PNG.
#pragma once

#include <cstdio>
#include <string>

#include "platform/canvas.h"

namespace zembrola::headless {

// Writes the PNG to `out` (through tools/pngfile.h); on failure returns false
// with the reason in `why`.
bool writepng(std::FILE* out, const canvas& picture, std::string& why);

}  // namespace zembrola::headless
