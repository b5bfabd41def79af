// Writes the program's icon as a PNG of the given size, for the install, or
// as a Windows .ico with every size Windows shows.
//
//   zembrola-makeicon SIZE FILE.png
//   zembrola-makeicon --maskable SIZE FILE.png   (to be cut to a shape)
//   zembrola-makeicon FILE.ico
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/icon.h"
#include "tools/icon/icofile.h"
#include "tools/pngfile.h"

namespace {
int writeico(const char* path) {
  std::vector<zembrola::iconimage> images;
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
    images.push_back({size, zembrola::drawicon(size)});
  }
  const std::vector<unsigned char> bytes = zembrola::icofile(images);
  std::FILE* out = std::fopen(path, "wb");
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::perror(path);
    std::remove(path);
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return writeico(argv[1]);
  const bool maskable = argc == 4 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: zembrola-makeicon [--maskable] SIZE FILE.png, or zembrola-makeicon FILE.ico\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "zembrola-makeicon: size %s is not between 16 and 1024\n", argv[1]);
    return 2;
  }
  const std::vector<std::uint32_t> words = maskable ? zembrola::drawmaskableicon(size) : zembrola::drawicon(size);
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
