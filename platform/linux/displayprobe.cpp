#include "platform/linux/displayprobe.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/xresources.h"
#include "platform/window.h"

namespace zembrola {

namespace {

// What an X server says when it refuses a client: libxcb writes it to
// standard error itself, so it is caught there while connecting. The pipe is
// non-blocking both ways, so a long text is cut rather than stalling.
struct refusal {
  Display* display = nullptr;
  std::string said;
};

refusal connectcatchingstderr() {
  refusal r;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    r.display = XOpenDisplay(nullptr);
    return r;
  }
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  r.display = XOpenDisplay(nullptr);
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  close(fds[1]);
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) r.said.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  while (!r.said.empty() && (r.said.back() == '\n' || r.said.back() == '\r' || r.said.back() == ' ')) {
    r.said.pop_back();
  }
  return r;
}

bool mentions(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

displayfacts probedisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') throw windowerror("no X11 display reachable (DISPLAY is not set)");
  const refusal r = connectcatchingstderr();
  if (r.display == nullptr) {
    if (r.said.empty()) {
      throw windowerror(std::string("no X11 display reachable (nothing answers at DISPLAY=") + name + ")");
    }
    // "Authorization required, but no authorization protocol specified",
    // "Invalid MIT-MAGIC-COOKIE-1 key", "No protocol specified".
    if (mentions(r.said, "uthoriz") || mentions(r.said, "COOKIE") || mentions(r.said, "protocol")) {
      throw windowerror("the display refused the connection (authorisation)");
    }
    throw windowerror("the display refused the connection (" + r.said + ")");
  }
  displayfacts facts;
  facts.screens = ScreenCount(r.display);
  facts.xftdpi = xftdpi(XResourceManagerString(r.display));
  XCloseDisplay(r.display);
  return facts;
}

}  // namespace zembrola
