// The X11 desktop's scale, from the two places where desktops and users set
// it for every program: GDK_SCALE in the environment (GTK's whole-number
// scale, which wins where it is set) and the Xft.dpi resource (what GNOME,
// KDE and xrdb put in the screen's resource database). Only the numbers are
// read here; where they come from is the window's business.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace zembrola {

namespace desktopscaledetail {

// The number that the decimal digits at the start of `text` make, held at
// `cap`, with `text` left after them; -1 where there is no digit (a sign
// counts as none).
inline long long readdigits(std::string_view& text, unsigned long long cap) {
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument) return -1;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return static_cast<long long>(error == std::errc::result_out_of_range ? cap : std::min(value, cap));
}

}  // namespace desktopscaledetail

// The desktop's resolution in dots per inch, 96 unscaled: GDK_SCALE times
// 96 when gdkscale is a whole number of 1 or more; else Xft.dpi when xftdpi
// is a number above 0 (a fraction is dropped); else 96. Either may be null;
// anything malformed counts as not set. Huge numbers are held at a bound
// far beyond any screen, so nothing overflows.
inline int desktopdpi(const char* gdkscale, const char* xftdpi) {
  using desktopscaledetail::readdigits;
  constexpr unsigned long long largestscale = 1 << 16;
  constexpr unsigned long long largestdpi = largestscale * 96;
  if (gdkscale != nullptr) {
    std::string_view text(gdkscale);
    const long long scale = readdigits(text, largestscale);
    if (text.empty() && scale >= 1) return static_cast<int>(scale * 96);
  }
  if (xftdpi != nullptr) {
    std::string_view text(xftdpi);
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text = text.substr(0, text.find_last_not_of(" \t") + 1);  // all blank: npos + 1 is 0
    const long long dpi = readdigits(text, largestdpi);
    if (text.starts_with('.')) {
      text.remove_prefix(1);
      if (readdigits(text, 0) < 0) return 96;
    }
    if (text.empty() && dpi >= 1) return static_cast<int>(dpi);
  }
  return 96;
}

}  // namespace zembrola
