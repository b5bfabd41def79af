/*
 * Routes every X error through one handler that consults process-wide state: the innermost live
 * xerrortrap, chained to the traps outside it, and the watched window. Traps must end in reverse
 * order of creation, since each restores the one it found.
 */
#include "platform/linux/xerrors.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/report.h"

namespace zembrola {

namespace {

Window watched = None;
xerrortrap* innermost = nullptr;

// Xlib calls this when the connection to the X server breaks, and ends the
// process itself if it returns.
int lostdisplay(Display*) {
  reportfailure("zembrola: lost the connection to the display");
  std::_Exit(1);
}

}  // namespace

int handlexerror(Display* display, XErrorEvent* error) {
  // Only the innermost trap is checked, so an error on another display ends the program even while
  // a trap for that display lies further out.
  if (innermost != nullptr && innermost->display_ == display) {
    innermost->caught_ = true;
    return 0;
  }
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == watched) {
    reportfailure("zembrola: cannot show the window: it was destroyed by another program");
  } else {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[320] = "";
    std::snprintf(line, sizeof line,
                  "zembrola: cannot show the window: the display refused a request (%s; request %d.%d)", text,
                  error->request_code, error->minor_code);
    reportfailure(line);
  }
  std::_Exit(1);
}

void watchwindow(Window ours) { watched = ours; }

void watchxerrors() {
  std::signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(handlexerror);
  XSetIOErrorHandler(lostdisplay);
}

xerrortrap::xerrortrap(Display* display) : display_(display), outer_(innermost) {
  XSync(display_, False);  // earlier requests' errors are not this trap's
  innermost = this;
}

xerrortrap::~xerrortrap() {
  // Collects the errors of this trap's requests before the outer trap becomes innermost again.
  XSync(display_, False);
  innermost = outer_;
}

bool xerrortrap::caught() {
  XSync(display_, False);
  return caught_;
}

}  // namespace zembrola
