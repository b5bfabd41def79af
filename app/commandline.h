// What the command line asks of the desktop program: the window, or only an
// answer in words. Packagers and users expect --version and --help to answer
// without a display, and a mistyped option to be named rather than ignored.
#pragma once

#include <string>

namespace zembrola {

struct commandlinereply {
  bool openwindow = true;  // no arguments (or only "--"): the program runs
  // When the window is not opened: the words to print, each line ending in a
  // newline, and the exit status (0 for an answer, 2 for a refusal).
  std::string words;
  bool refusal = false;  // the words go to standard error
  int status = 0;
};

// --help (-h) gives the usage, --version "zembrola VERSION"; anything else
// is refused, naming the first argument not understood, even beside --help
// or --version, so that a mistake is never hidden behind an answer. "--"
// ends the options; the program takes no other arguments.
commandlinereply readcommandline(int argc, const char* const* argv);

}  // namespace zembrola
