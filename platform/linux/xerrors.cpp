#include "platform/linux/xerrors.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace zembrola {

namespace {

Window watched = None;
xerrortrap* innermost = nullptr;

// Xlib calls this when the connection to the X server breaks, and ends the
// process itself if it returns.
int lostdisplay(Display*) {
  std::fputs("zembrola: lost the connection to the display\n", stderr);
  std::_Exit(1);
}

}  // namespace

int handlexerror(Display* display, XErrorEvent* error) {
  if (innermost != nullptr && innermost->display_ == display) {
    innermost->caught_ = true;
    return 0;
  }
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == watched) {
    std::fputs("zembrola: cannot show the window: it was destroyed by another program\n", stderr);
  } else {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zembrola: cannot show the window: the display refused a request (%s; request %d.%d)\n",
                 text, error->request_code, error->minor_code);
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
  XSync(display_, False);
  innermost = outer_;
}

bool xerrortrap::caught() {
  XSync(display_, False);
  return caught_;
}

}  // namespace zembrola
