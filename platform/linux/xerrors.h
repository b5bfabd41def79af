// What becomes of an X error: outside a trap, the end of the program with one
// line that names the cause; inside one, a note the caller reads.
#pragma once

#include <X11/Xlib.h>

namespace zembrola {

// From now on every X error ends the program with status 1 and one
// "zembrola:" line instead of Xlib's dump, a broken connection says so as
// well, and a write to a connection that has gone away is an error, not a
// SIGPIPE that ends the program without a word.
void watchxerrors();

// An error that says this window is no longer there means that another
// program destroyed it.
void watchwindow(Window ours);

// While one lives, X errors on its display are noted, not fatal. The
// requests are synchronised on the way in and out, so exactly the errors of
// the requests made in between are caught.
class xerrortrap {
 public:
  explicit xerrortrap(Display* display);
  ~xerrortrap();
  xerrortrap(const xerrortrap&) = delete;
  xerrortrap& operator=(const xerrortrap&) = delete;

  // Synchronises, then tells whether any request since the trap was set failed.
  bool caught();

 private:
  Display* display_;
  xerrortrap* outer_;
  bool caught_ = false;
  friend int handlexerror(Display*, XErrorEvent*);
};

}  // namespace zembrola
