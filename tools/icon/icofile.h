// Writing the program's icon as a Windows .ico file: the same picture drawn
// at each size Windows picks from (title bar, task bar, Explorer views).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zembrola {

// One .ico image: size x size words 0xAARRGGBB, rows from the top.
struct iconimage {
  int size = 0;
  std::vector<std::uint32_t> pixels;
};

// The bytes of an .ico file holding the images, each as a 32-bit bitmap
// with its alpha and the one-bit mask that older readers use.
std::vector<unsigned char> icofile(const std::vector<iconimage>& images);

}  // namespace zembrola
