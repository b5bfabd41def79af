// Writes the program's icon as a PNG of the given size, for the install, or
// as a Windows .ico with every size Windows shows (the forms in iconargs.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "render/icon.h"
#include "tools/icon/icofile.h"
#include "tools/icon/iconargs.h"
#include "tools/pngfile.h"

namespace {
int writeico(const char* path) {
  std::vector<zembrola::iconimage> images;
  // Each size is drawn on its own; 256 goes into the .ico entry as 0.
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
    images.push_back({size, zembrola::drawicon(size)});
  }
  const std::vector<unsigned char> bytes = zembrola::icofile(images);
  std::FILE* out = std::fopen(path, "wb");
  // written is true only when the file opened and every byte was accepted; a failed close
  // afterwards also counts, since buffered bytes may only reach the file then.
  bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::perror(path);
    // perror runs before remove so errno still gives the write's reason; the partly written file
    // is then deleted rather than left as a broken icon.
    std::remove(path);
    return 1;
  }
  return 0;
}

int writepng(const zembrola::iconrequest& request) {
  const int size = request.size;
  const std::vector<std::uint32_t> words =
      request.maskable ? zembrola::drawmaskableicon(size) : zembrola::drawicon(size);
  // The drawn words are 0xAARRGGBB and the PNG wants the bytes R, G, B, A, so alpha moves from the
  // top byte to the last.
  std::vector<unsigned char> rgba(words.size() * 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<unsigned char>(words[i] >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(words[i] >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(words[i]);
    rgba[i * 4 + 3] = static_cast<unsigned char>(words[i] >> 24);
  }
  std::string why;
  if (!zembrola::writepngfile(request.path.c_str(), size, size, true, rgba.data(), why)) {
    std::fprintf(stderr, "zembrola-makeicon: %s: %s\n", request.path.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const std::optional<zembrola::iconrequest> request = zembrola::parseiconargs(argc, argv, why);
  if (!request) {
    std::fprintf(stderr, "%s\n", why.c_str());
    // Status 2 for a command line that fits no form, 1 from the writers for a failed write.
    return 2;
  }
  return request->ico ? writeico(request->path.c_str()) : writepng(*request);
}
