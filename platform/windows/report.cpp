#include "platform/report.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace zembrola {

void reportfailure(const char* message) {
  // Seen when started from a console or with its output redirected.
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  MessageBoxA(nullptr, message, "Zembrola", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

namespace {

bool writeall(HANDLE to, const char* words) {
  const DWORD size = static_cast<DWORD>(std::strlen(words));
  DWORD written = 0;
  return WriteFile(to, words, size, &written, nullptr) != 0 && written == size;
}

}  // namespace

bool printanswer(const char* words, bool refusal) {
  // A desktop program gets standard handles only when they were redirected
  // (a pipe, a file, wine's own): the words go there, as anywhere else.
  // Where that fails (wine gives a closed descriptor a handle that takes no
  // writes), the words still go where they can be seen.
  const HANDLE given = GetStdHandle(refusal ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (given != nullptr && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN &&
      writeall(given, words)) {
    return true;
  }
  // Started from a console, whose prompt may already be back: the console
  // does not wait for a desktop program. (Wine may have given the program
  // that console already, which AttachConsole refuses as access denied.)
  if (AttachConsole(ATTACH_PARENT_PROCESS) != 0 || GetLastError() == ERROR_ACCESS_DENIED) {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      const bool written = writeall(console, words);
      CloseHandle(console);
      if (written) return true;
    }
  }
  // Started from the desktop: a shortcut's target with an option, say.
  const UINT icon = refusal ? MB_ICONERROR : MB_ICONINFORMATION;
  return MessageBoxA(nullptr, words, "Zembrola", MB_OK | icon | MB_SETFOREGROUND) != 0;
}

}  // namespace zembrola
