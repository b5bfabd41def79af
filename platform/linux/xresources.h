// The Xft.dpi resource, found where Xft itself finds it (XGetDefault's
// rules): the screen's resource database, the root window's
// RESOURCE_MANAGER that xrdb and the desktops' settings daemons write, or
// ~/.Xdefaults where the screen has none; then the file that XENVIRONMENT
// names, or ~/.Xdefaults-HOSTNAME without it, over either.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace zembrola {

// Xft.dpi as written, empty where nothing sets it. `screen` is the screen's
// resource database as text, null where it has none.
std::string xftdpi(const char* screen);

// The screen's resource database as the root window holds it now (Xlib's
// own copy is the one of the moment the connection was made); none where
// the root has none.
std::optional<std::string> screenresources(Display* display);

}  // namespace zembrola
