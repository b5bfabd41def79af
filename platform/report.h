// Telling the user why the program cannot go on.
#pragma once

namespace zembrola {

// One line for the user, "zembrola: " and the reason: on standard error, and
// where a program has no console in a place the user sees too (a message box
// on Windows, whose program started from the desktop has none; in a browser,
// on the page, and the browser's console instead of standard error).
void reportfailure(const char* message);

}  // namespace zembrola
