/*
 * Reads the arguments left to right and stops at the first one it does not understand; only after
 * the loop does it choose between the usage, the version and opening the window. The helper answer
 * builds a reply printed to standard output with status 0, and refuse builds one printed to
 * standard error with status 2. The help text is the fixed usage followed by the platform's
 * paragraph about its surroundings.
 */
#include "app/commandline.h"

#include <string_view>

namespace zembrola {

namespace {

// What the window reads from outside the program, and where the manual is:
// the only words of the usage that differ between the desktops.
#ifdef _WIN32
constexpr const char* surroundings =
    "The picture is shown at the monitor's scale, rounded down to a whole number\n"
    "(150% stays 1x) and lowered until the window fits the screen.\n"
    "\n"
    "More in README.txt, in the folder above bin\\zembrola.exe.\n";
#else
constexpr const char* surroundings =
    "Environment:\n"
    "  ZEMBROLA_BACKEND  x11 or wayland, the window system to use; unset,\n"
    "                    Wayland where WAYLAND_DISPLAY names a compositor\n"
    "                    that answers, else X11\n"
    "  WAYLAND_DISPLAY   the Wayland compositor to open the window on\n"
    "  DISPLAY           the X display to open the window on\n"
    "  XAUTHORITY        the file holding that display's cookie\n"
    "  GDK_SCALE         the scale, when a whole number: at 2 the picture is\n"
    "                    1024 x 1024 device pixels\n"
    "Without GDK_SCALE the scale is the desktop's Xft.dpi resource (96 is 1x,\n"
    "192 is 2x), rounded down; it is lowered until the window fits the screen.\n"
    "\n"
    "More in the manual page: man 6 zembrola\n";
#endif

// Ends in a blank line, so the platform paragraph appended after it starts its own section.
constexpr const char* usage =
    "usage: zembrola [-h | --help | --version]\n"
    "\n"
    "A small toy: 8000 particles fall, collide and pool like a liquid in a\n"
    "512 x 512 picture, and the mouse stirs them.\n"
    "  left button    hold it to pull the liquid toward the pointer\n"
    "  right button   hold it to pull with gravity suspended\n"
    "  middle button  click it to turn the pull into a push, and back\n"
    "Close the window to quit; nothing is saved.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n";

commandlinereply answer(std::string words) { return {false, std::move(words), false, 0}; }

commandlinereply refuse(const std::string& why) {
  // Every refusal is framed the same way, e.g. "zembrola: unknown option '-x' (see zembrola
  // --help)".
  return {false, "zembrola: " + why + " (see zembrola --help)\n", true, 2};
}

}  // namespace

commandlinereply readcommandline(int argc, const char* const* argv) {
  bool help = false;
  bool version = false;
  bool optionsended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" is too short to be an option, and after "--" nothing is one, so "zembrola --
    // --help" and a second "--" are both refused as unexpected arguments.
    const bool option = !optionsended && arg.size() > 1 && arg.front() == '-';
    if (!option) return refuse("unexpected argument '" + std::string(arg) + "'");
    if (arg == "--") {
      optionsended = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      // Returning at once means an unknown option refuses even when --help came before it.
      return refuse("unknown option '" + std::string(arg) + "'");
    }
  }
  // Asked for both, the usage says more, and says how to ask for the other.
  if (help) return answer(std::string(usage) + surroundings);
  // ZEMBROLA_VERSION is pasted in as a string literal, joined with its neighbours at compile time.
  if (version) return answer("zembrola " ZEMBROLA_VERSION "\n");
  // The default reply: open the window, with no words and status 0.
  return {};
}

}  // namespace zembrola
