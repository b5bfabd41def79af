// A first connection to the display that DISPLAY names, made before SDL's:
// it tells a display that refuses the program (no authorisation) from one
// that is not there, which SDL reports alike, how many screens it has and
// what the resources say of the desktop's resolution (xresources.h).
#pragma once

#include <string>

namespace zembrola {

struct displayfacts {
  int screens = 1;  // X screens of the display (":0.1" names the second)
  std::string xftdpi;  // the Xft.dpi resource as written, empty when nothing sets it
};

// Throws windowerror with the reason when no connection can be made.
displayfacts probedisplay();

}  // namespace zembrola
