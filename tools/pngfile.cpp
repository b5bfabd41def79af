/*
 * Adapts stb_image_write's callback output to a stdio stream. The encoder hands finished bytes to
 * writebytes, which keeps the first write error in a sink so that writepngstream can report it
 * after encoding ends. writepngfile wraps this with opening and closing the file, and removes the
 * file when writing fails.
 */
#include "tools/pngfile.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace zembrola {

namespace {

struct sink {
  std::FILE* out;
  int error = 0;  // errno of the first write that failed
};

void writebytes(void* context, void* data, int size) {
  auto* s = static_cast<sink*>(context);
  // After the first failure later chunks are dropped, so the reported errno stays that of the
  // first one.
  if (s->error != 0 || size <= 0) return;
  errno = 0;
  if (std::fwrite(data, 1, static_cast<std::size_t>(size), s->out) != static_cast<std::size_t>(size)) {
    // fwrite need not set errno, so a short write that leaves it at zero is reported as EIO.
    s->error = errno != 0 ? errno : EIO;
  }
}

}  // namespace

bool writepngstream(std::FILE* out, int width, int height, bool alpha, const unsigned char* pixels,
                    std::string& why) {
  sink s{out};
  const int channels = alpha ? 4 : 3;
  // stb builds the whole file in memory first; it fails only when that fails.
  if (stbi_write_png_to_func(writebytes, &s, width, height, channels, pixels, width * channels) == 0) {
    why = "out of memory";
    return false;
  }
  if (s.error != 0) {
    why = std::strerror(s.error);
    return false;
  }
  return true;
}

bool writepngfile(const char* path, int width, int height, bool alpha, const unsigned char* pixels,
                  std::string& why) {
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
