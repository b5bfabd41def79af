// The command line of zembrola-makeicon:
//
//   zembrola-makeicon SIZE FILE.png
//   zembrola-makeicon --maskable SIZE FILE.png   (to be cut to a shape)
//   zembrola-makeicon FILE.ico
#pragma once

#include <optional>
#include <string>

namespace zembrola {

struct iconrequest {
  bool ico = false;       // every size Windows shows, in one .ico; else one PNG
  bool maskable = false;  // the PNG drawn to be cut to a shape
  int size = 0;           // the PNG's width and height
  std::string path;
};

inline constexpr int smallesticon = 16;
inline constexpr int largesticon = 1024;

// What the arguments after the program's name ask for; empty, with the line
// to print in `why`, when they are not one of the forms above. A size is
// decimal digits only, all of them, from smallesticon to largesticon.
std::optional<iconrequest> parseiconargs(int argc, const char* const* argv, std::string& why);

}  // namespace zembrola
