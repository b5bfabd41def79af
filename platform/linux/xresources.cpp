/*
 * Builds an Xrm database from the screen's resource text, or from ~/.Xdefaults where there is
 * none, merges the user file over it and queries it. screenresources fetches the text that a
 * caller can pass in as that screen database.
 */
#include "platform/linux/xresources.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zembrola {

namespace {

std::string homefolder() {
  // An empty HOME counts as unset and falls back to the password database's home folder.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string hostname() {
  char name[256] = "";
  // One byte is held back so that the name stays terminated even when gethostname truncates it.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

std::string xftdpi(const char* screen) {
  XrmInitialize();
  const std::string home = homefolder();
  XrmDatabase database =
      screen != nullptr ? XrmGetStringDatabase(screen) : XrmGetFileDatabase((home + "/.Xdefaults").c_str());
  const char* environment = std::getenv("XENVIRONMENT");
  const std::string user = environment != nullptr ? environment : home + "/.Xdefaults-" + hostname();
  // Merged over the first, which it takes; a missing file is no database.
  if (XrmDatabase over = XrmGetFileDatabase(user.c_str()); over != nullptr) XrmMergeDatabases(over, &database);
  if (database == nullptr) return {};
  char* type = nullptr;
  XrmValue value{};
  std::string found;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
    // The value's size may count a trailing NUL, which is trimmed so that the caller gets the text
    // alone.
    found.assign(value.addr, value.size);
    while (!found.empty() && found.back() == '\0') found.pop_back();
  }
  XrmDestroyDatabase(database);
  return found;
}

std::optional<std::string> screenresources(Display* display) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display, "RESOURCE_MANAGER", False);
  // A database far larger than any desktop's is cut at 4 MiB.
  if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 1 << 20, False, XA_STRING, &actual,
                         &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  // The property is kept only when it is an 8-bit STRING, where count is its length in bytes.
  if (data != nullptr && actual == XA_STRING && format == 8) text.emplace(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return text;
}

}  // namespace zembrola
