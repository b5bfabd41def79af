// Writes the program's icon as a PNG of the given size, for the install.
//
//   zembrola-makeicon SIZE FILE.png
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/icon.h"
#include "tools/pngfile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zembrola-makeicon SIZE FILE.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "zembrola-makeicon: size %s is not between 16 and 1024\n", argv[1]);
    return 2;
  }
  const std::vector<std::uint32_t> words = zembrola::drawicon(size);
  std::vector<unsigned char> rgba(words.size() * 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<unsigned char>(words[i] >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(words[i] >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(words[i]);
    rgba[i * 4 + 3] = static_cast<unsigned char>(words[i] >> 24);
  }
  std::string why;
  if (!zembrola::writepngfile(argv[2], size, size, true, rgba.data(), why)) {
    std::fprintf(stderr, "zembrola-makeicon: %s: %s\n", argv[2], why.c_str());
    return 1;
  }
  return 0;
}
