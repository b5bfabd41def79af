#include "platform/window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <string>

#include "platform/clock.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;  // the drawing area is square

[[noreturn]] void fail(const std::string& what) { throw windowerror(what + SDL_GetError()); }

}  // namespace

window::window(const char* title) {
  // The window belongs on an X11 desktop; without one SDL would quietly fall
  // back to an offscreen driver and show the picture to no one.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw windowerror(std::string("no X11 display reachable (") + SDL_GetError() + ")");
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw windowerror(std::string("no visible display (video driver ") +
                      (driver ? driver : "none") + ")");
  }

  try {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) fail("cannot read the desktop size: ");

    // Colour only: the picture is composed in memory. Drawn straight to the
    // screen, with no back buffer, so a frame need only send the rows that
    // changed; a swap would leave the next frame nothing to build on.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 0);

    // Not resizable, so the window system offers no sizing border and no
    // maximise button; the position is that of the drawing area itself.
    const int left = desktop.w / 2 - side / 2;
    const int top = desktop.h / 2 - side / 2;
    window_ = SDL_CreateWindow(title, left, top, side, side, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) fail("");
    // Under a window manager the frame is known only once the window is
    // shown; placing it again puts the drawing area, not the frame, there.
    SDL_SetWindowPosition(window_, left, top);

    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) fail("cannot make the OpenGL context: ");

    // Showing a frame is a flush of the front buffer: nothing waits for the
    // vertical retrace.
    glDrawBuffer(GL_FRONT);
    glViewport(0, 0, side, side);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);

    // The whole-window quad, x, y, s, t per corner. The picture's first row
    // is the top one, GL's first row the bottom one, so t runs downward. Kept
    // in a buffer, so no vertices are copied per frame.
    static const GLfloat corners[] = {
        -1.0f, -1.0f, 0.0f, 1.0f,  // bottom left
        1.0f,  -1.0f, 1.0f, 1.0f,  // bottom right
        1.0f,  1.0f,  1.0f, 0.0f,  // top right
        -1.0f, 1.0f,  0.0f, 0.0f,  // top left
    };
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    constexpr GLsizei stride = 4 * sizeof(GLfloat);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, nullptr);
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(2 * sizeof(GLfloat)));

    // Black until the first frame is shown.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glEnable(GL_SCISSOR_TEST);
    shown_.assign(static_cast<std::size_t>(side) * side * 4, 0);
  } catch (...) {
    release();
    throw;
  }
}

window::~window() { release(); }

void window::release() {
  if (context_ != nullptr) {
    if (quad_ != 0) glDeleteBuffers(1, &quad_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void window::hidecursor() { SDL_ShowCursor(SDL_DISABLE); }

void window::pumpevents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        closerequest_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closerequest_ = true;
        // The window system may have lost what was drawn.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showall_ = true;
        break;
      case SDL_MOUSEWHEEL: {
        std::int32_t notches = event.wheel.y;  // positive away from the user
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        wheel_ += static_cast<std::uint32_t>(notches);
        break;
      }
      default:
        break;
    }
  }
}

pointersample window::pointer() {
  pumpevents();
  pointersample s;
  s.now = clock();
  int x = 0;
  int y = 0;
  // While a button is held SDL captures the mouse, so positions outside the
  // window keep arriving.
  const Uint32 buttons = SDL_GetMouseState(&x, &y);
  s.x = x;
  s.y = y;
  s.button1 = (buttons & SDL_BUTTON_LMASK) != 0 ? 1 : 0;
  s.button2 = (buttons & SDL_BUTTON_RMASK) != 0 ? 1 : 0;
  s.button3 = (buttons & SDL_BUTTON_MMASK) != 0 ? 1 : 0;
  s.wheel = static_cast<std::int32_t>(wheel_);
  return s;
}

void window::present(canvas& picture) {
  // The rows from the first to the last that changed. Most of the picture
  // stays the same while the liquid rests, and sending rows is what costs.
  // Rows that drawing did not touch are not even compared, which keeps the
  // settled background out of the cache.
  constexpr std::size_t row = static_cast<std::size_t>(side) * 4;
  const std::uint8_t* now = picture.rgbx();
  const auto same = [&](int y) {
    if (!picture.rowchanged(y)) return true;
    const std::size_t at = static_cast<std::size_t>(y) * row;
    return std::memcmp(now + at, shown_.data() + at, row) == 0;
  };
  int first = 0;
  int end = side;
  if (!showall_) {
    while (first < end && same(first)) ++first;
    while (end > first && same(end - 1)) --end;
  }
  showall_ = false;
  picture.forgetchanges();
  if (first < end) {
    const std::size_t from = static_cast<std::size_t>(first) * row;
    const std::size_t bytes = static_cast<std::size_t>(end - first) * row;
    std::memcpy(shown_.data() + from, now + from, bytes);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, side, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                    now + from);
    // Picture rows count from the top, the window's GL rows from the bottom.
    glScissor(0, side - end, side, end - first);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  }
  glFlush();
}

bool window::closerequested() {
  pumpevents();
  const bool requested = closerequest_;
  closerequest_ = false;
  return requested;
}

}  // namespace zembrola
