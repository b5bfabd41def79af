/*
 * Sorts the arguments into the three command forms by their count alone: one argument is an .ico
 * path, taken without looking at it, while two, or three with --maskable first, name a PNG size
 * and its path.
 */
#include "tools/icon/iconargs.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace zembrola {

std::optional<iconrequest> parseiconargs(int argc, const char* const* argv, std::string& why) {
  iconrequest request;
  // Any single argument is an .ico path, even one such as "--maskable" or "32".
  if (argc == 2) {
    request.ico = true;
    request.path = argv[1];
    return request;
  }
  int at = 1;
  if (argc == 4 && std::string_view(argv[1]) == "--maskable") {
    request.maskable = true;
    ++at;
  }
  if (argc - at != 2) {
    why = "usage: zembrola-makeicon [--maskable] SIZE FILE.png, or zembrola-makeicon FILE.ico";
    return std::nullopt;
  }
  // A minus sign, the one sign from_chars takes, gives a number out of range.
  const std::string_view text = argv[at];
  int size = 0;
  // A value beyond int's range sets error, and the end check refuses trailing text, so
  // "99999999999" and "32px" both fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size() || size < smallesticon ||
      size > largesticon) {
    why = "zembrola-makeicon: size '" + std::string(text) + "' is not a whole number from " +
          std::to_string(smallesticon) + " to " + std::to_string(largesticon);
    return std::nullopt;
  }
  request.size = size;
  request.path = argv[at + 1];
  return request;
}

}  // namespace zembrola
