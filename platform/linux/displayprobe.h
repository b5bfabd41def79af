// A first connection to the display that DISPLAY names, made before SDL's:
// it tells a display that refuses the program (no authorisation) from one
// that is not there, which SDL reports alike, and how many screens it has.
#pragma once

namespace zembrola {

struct displayfacts {
  int screens = 1;  // X screens of the display (":0.1" names the second)
};

// Throws windowerror with the reason when no connection can be made.
displayfacts probedisplay();

}  // namespace zembrola
