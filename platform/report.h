// Telling the user why the program cannot go on, and answering its command
// line.
#pragma once

namespace zembrola {

// One line for the user, "zembrola: " and the reason: on standard error, and
// where a program has no console in a place the user sees too (a message box
// on Windows, whose program started from the desktop has none; in a browser,
// on the page, and the browser's console instead of standard error).
void reportfailure(const char* message);

// Words the desktop program's command line asked for (app/commandline.h; a
// page has none, and its backend no such call): on standard output,
// or on standard error for a refusal. A Windows desktop program has neither
// unless its output was redirected: there they go to the console it was
// started from, or to a message box when there is none. False when they could
// not be written.
bool printanswer(const char* words, bool refusal);

}  // namespace zembrola
