// Telling the user why the program cannot go on.
#pragma once

namespace zembrola {

// One line for the user: on standard error, and where a program has no
// console (a Windows program started from the desktop) in a message box too.
void reportfailure(const char* message);

}  // namespace zembrola
