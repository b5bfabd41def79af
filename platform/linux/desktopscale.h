// The X11 desktop's scale, from the two places where desktops and users set
// it for every program: GDK_SCALE in the environment (GTK's whole-number
// scale, which wins where it is set) and the Xft.dpi resource (what GNOME,
// KDE and xrdb put in the screen's resource database). Only the numbers are
// read here; where they come from is the window's business.
#pragma once

#include <cstddef>

namespace zembrola {

namespace desktopscaledetail {

// A whole number of decimal digits from text[at], saturating at `cap`; the
// digits read are counted in `digits`.
inline long long readdigits(const char* text, std::size_t& at, long long cap, int& digits) {
  long long value = 0;
  digits = 0;
  for (; text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (value <= cap) value = value * 10 + (text[at] - '0');
  }
  return value < cap ? value : cap;
}

}  // namespace desktopscaledetail

// The desktop's resolution in dots per inch, 96 unscaled: GDK_SCALE times
// 96 when gdkscale is a whole number of 1 or more; else Xft.dpi when xftdpi
// is a number above 0 (a fraction is dropped); else 96. Either may be null;
// anything malformed counts as not set. Huge numbers are held at a bound
// far beyond any screen, so nothing overflows.
inline int desktopdpi(const char* gdkscale, const char* xftdpi) {
  using desktopscaledetail::readdigits;
  constexpr long long largestscale = 1 << 16;
  constexpr long long largestdpi = largestscale * 96;
  int digits = 0;
  if (gdkscale != nullptr) {
    std::size_t at = 0;
    const long long scale = readdigits(gdkscale, at, largestscale, digits);
    if (digits > 0 && gdkscale[at] == '\0' && scale >= 1) return static_cast<int>(scale * 96);
  }
  if (xftdpi != nullptr) {
    std::size_t at = 0;
    const auto blank = [&] { return xftdpi[at] == ' ' || xftdpi[at] == '\t'; };
    while (blank()) ++at;
    const long long dpi = readdigits(xftdpi, at, largestdpi, digits);
    bool wellformed = digits > 0;
    if (wellformed && xftdpi[at] == '.') {
      ++at;
      int fraction = 0;
      readdigits(xftdpi, at, 0, fraction);
      wellformed = fraction > 0;
    }
    while (blank()) ++at;
    if (wellformed && xftdpi[at] == '\0' && dpi >= 1) return static_cast<int>(dpi);
  }
  return 96;
}

}  // namespace zembrola
