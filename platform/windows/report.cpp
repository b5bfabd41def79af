#include "platform/report.h"

#include <windows.h>

#include <cstdio>

namespace zembrola {

void reportfailure(const char* message) {
  // Seen when started from a console or with its output redirected.
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  MessageBoxA(nullptr, message, "Zembrola", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace zembrola
