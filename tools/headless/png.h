// The picture as a 512 x 512 8-bit RGB PNG.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace zembrola::headless {

// Writes the file; on failure returns libpng's or the system's reason.
bool writepng(const std::string& path, const canvas& picture, std::string& why);

}  // namespace zembrola::headless
