#include "platform/window.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/presentscale.h"
#include "platform/windowinput.h"
#include "platform/windowplace.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;  // the picture is square
static_assert(canvas::width == canvas::height);
constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD exstyle = 0;
constexpr UINT_PTR frametimer = 1;
static_assert(WHEEL_DELTA == windowinput::notch);
const char* const classname = "Zembrola";

std::string systemreason(DWORD error) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n != 0 && text != nullptr ? std::string(text, n) : "error " + std::to_string(error);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

[[noreturn]] void fail(const std::string& what) {
  throw windowerror(what + ": " + systemreason(GetLastError()));
}

// The window's rectangle around a drawing area at the given DPI.
RECT framearound(RECT area, UINT dpi) {
  AdjustWindowRectExForDpi(&area, style, FALSE, exstyle, dpi);
  return area;
}

// How far the frame at the given DPI reaches out from the drawing area.
frameextents framefor(UINT dpi) {
  const RECT frame = framearound({0, 0, 0, 0}, dpi);
  return {static_cast<int>(-frame.left), static_cast<int>(frame.right), static_cast<int>(-frame.top),
          static_cast<int>(frame.bottom)};
}

screenrect asrect(const RECT& r) {
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
          static_cast<int>(r.bottom - r.top)};
}

// The monitor's whole area and its work area (what the taskbar leaves).
struct monitorareas {
  screenrect whole;
  screenrect work;
};
monitorareas areasof(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info) == 0) return {};
  return {asrect(info.rcMonitor), asrect(info.rcWork)};
}

// The scale for a window at the given DPI in the given work area: the frame
// around the picture must fit it.
int scalefor(UINT dpi, const screenrect& work, const frameextents& frame) {
  // No monitor has a DPI near INT_MAX; the cast only keeps the type honest.
  return presentscale(static_cast<int>(std::min<UINT>(dpi, INT_MAX)), work.width - frame.left - frame.right,
                      work.height - frame.top - frame.bottom);
}

// The monitor under the pointer, the one the user is looking at.
HMONITOR monitorunderpointer() {
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  return MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
}
}  // namespace

// Window messages are handled in a fiber of their own. While the user drags
// the window or holds its system menu open, Windows handles them in a loop
// of its own that returns only at the end; a timer message then switches
// back to the frame loop, which so keeps running on the one thread, and the
// next query switches into the window system's loop again.
struct window::state {
  HWND hwnd = nullptr;
  HINSTANCE instance = nullptr;
  void* framefiber = nullptr;    // the caller's
  void* messagefiber = nullptr;  // the message pump's
  bool pumping = false;           // the message fiber runs
  BITMAPINFO bitmap{};
  // Each canvas pixel is a scale x scale block of device pixels, the
  // picture's top left corner at origin in the drawing area; what lies
  // beside it is black.
  int scale = 1;
  POINT origin{0, 0};
  windowinput input;
  screencopy copy;
  HCURSOR arrow = nullptr;  // the class's cursor, shown outside the area
  // The class's small icon: loaded at its size, so the program's own to
  // destroy once the class is gone (the large one is shared).
  HICON smallicon = nullptr;
  unsigned held = 0;        // windowinput's button bits, as the messages tell

  ~state();
  void pumpevents();
  bool unseen() const { return IsIconic(hwnd) != 0; }
  void waitforevents() { MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE); }
  void resize(UINT dpi, const RECT* suggested);
  void layout();
  bool overpicture(POINT client) const;
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void press(unsigned button, bool down);

  static void CALLBACK pumpmessages(void* context);
  static LRESULT CALLBACK windowprocedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

void CALLBACK window::state::pumpmessages(void* context) {
  auto* s = static_cast<window::state*>(context);
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) != 0) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    SwitchToFiber(s->framefiber);
  }
}

LRESULT CALLBACK window::state::windowprocedure(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // Known before CreateWindowEx returns: the messages of the creation need it.
    static_cast<state*>(create->lpCreateParams)->hwnd = hwnd;
  }
  auto* s = reinterpret_cast<window::state*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (s == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  return s->handle(message, wparam, lparam);
}

void window::state::press(unsigned button, bool down) {
  if (down) {
    held |= button;
    input.press(button);
  } else {
    held &= ~button;
  }
  // Captured while a button is held, so that positions and the release
  // arrive outside the window too.
  if (down && GetCapture() != hwnd) SetCapture(hwnd);
  if (!down && held == 0 && GetCapture() == hwnd) ReleaseCapture();
}

LRESULT window::state::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:  // close box, system menu, Alt+F4, the window manager
      input.requestclose();
      return 0;
    case WM_TIMER:
      if (wparam == frametimer && pumping) SwitchToFiber(framefiber);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      copy.moved();  // the next present paints it all, margins included
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the next present paints it all, margins included
    case WM_SIZE:
      // Minimised, nothing is shown and no frame runs (closerequested), so
      // the timer that keeps frames coming during Windows's own loops would
      // only wake the wait.
      if (wparam == SIZE_MINIMIZED) {
        KillTimer(hwnd, frametimer);
      } else {
        SetTimer(hwnd, frametimer, USER_TIMER_MINIMUM, nullptr);
        layout();
      }
      return 0;
    case WM_DPICHANGED:
      // Moved to a monitor of another scale: the picture takes the new one,
      // the window where Windows suggests.
      resize(HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      press(windowinput::leftbutton, message == WM_LBUTTONDOWN);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      press(windowinput::rightbutton, message == WM_RBUTTONDOWN);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      press(windowinput::middlebutton, message == WM_MBUTTONDOWN);
      return 0;
    case WM_CAPTURECHANGED:
      // Taken by another window (a task switch): the releases would not
      // arrive here any more.
      if (reinterpret_cast<HWND>(lparam) != hwnd) held = 0;
      return 0;
    case WM_MOUSEWHEEL:
      input.turn(GET_WHEEL_DELTA_WPARAM(wparam));  // positive away from the user
      return 0;
    case WM_SETCURSOR:
      if (input.cursorhiddenasked() && LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The icon is the program's resource (zembrola.rc), drawn by the same code
// at build time.
window::window(const char* title, iconsource) {
  state_ = std::make_unique<state>();
  state& s = *state_;
  s.instance = GetModuleHandleA(nullptr);
  // Sleep and the clock to the millisecond, for the pacing.
  timeBeginPeriod(1);

  s.framefiber = ConvertThreadToFiber(nullptr);
  if (s.framefiber == nullptr) fail("cannot prepare the message handling");
  s.messagefiber = CreateFiber(0, state::pumpmessages, &s);
  if (s.messagefiber == nullptr) fail("cannot prepare the message handling");

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = state::windowprocedure;
  wc.hInstance = s.instance;
  // The program's icon is the first in its resources.
  wc.hIcon = LoadIconA(s.instance, MAKEINTRESOURCEA(1));
  s.smallicon = static_cast<HICON>(LoadImageA(s.instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
  wc.hIconSm = s.smallicon;
  s.arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hCursor = s.arrow;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = classname;
  if (RegisterClassExA(&wc) == 0) fail("cannot register the window class");

  // Made hidden at 1x where it will open, so that the window's own DPI is
  // known; then sized for its scale, placed, and shown.
  const screenpoint at = fitwindow(displaycentre(areasof(monitorunderpointer()).whole), side, {}, {});
  const RECT frame = framearound({at.x, at.y, at.x + side, at.y + side}, USER_DEFAULT_SCREEN_DPI);
  s.hwnd = CreateWindowExA(exstyle, classname, title, style, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           s.instance, &s);
  if (s.hwnd == nullptr) fail("cannot create the window");
  s.resize(GetDpiForWindow(s.hwnd), nullptr);

  BITMAPINFOHEADER& h = s.bitmap.bmiHeader;
  h.biSize = sizeof h;
  h.biWidth = side;
  h.biPlanes = 1;
  h.biBitCount = 32;  // 0xffRRGGBB words are B, G, R, 255 in memory: what BI_RGB wants
  h.biCompression = BI_RGB;

  ShowWindow(s.hwnd, SW_SHOWNORMAL);
  // Black until the first frame is shown.
  if (HDC dc = GetDC(s.hwnd)) {
    RECT client;
    GetClientRect(s.hwnd, &client);
    PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
    ReleaseDC(s.hwnd, dc);
  }
  // Frames keep coming while Windows runs a loop of its own (above).
  SetTimer(s.hwnd, frametimer, USER_TIMER_MINIMUM, nullptr);
}

// The scale for this DPI, and the window sized for it: at the corner that
// Windows suggests, or else centred on its monitor, the frame inside the
// work area (windowplace.h).
void window::state::resize(UINT dpi, const RECT* suggested) {
  const HMONITOR monitor = suggested != nullptr
                               ? MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)
                               : MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  const monitorareas areas = areasof(monitor);
  const frameextents around = framefor(dpi);
  scale = scalefor(dpi, areas.work, around);
  const int area = side * scale;
  RECT frame;
  if (suggested != nullptr) {
    frame = framearound({0, 0, area, area}, dpi);
    OffsetRect(&frame, suggested->left - frame.left, suggested->top - frame.top);
  } else {
    const screenpoint at = fitwindow(displaycentre(areas.whole), area, around, areas.work);
    frame = framearound({at.x, at.y, at.x + area, at.y + area}, dpi);
  }
  SetWindowPos(hwnd, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  layout();
}

// The picture centred in the drawing area, should the area be larger; the
// whole of it is painted again, margins too.
void window::state::layout() {
  RECT client{0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  const int area = side * scale;
  origin = {(client.right - area) / 2, (client.bottom - area) / 2};
  if (origin.x < 0) origin.x = 0;
  if (origin.y < 0) origin.y = 0;
  copy.moved();
}

bool window::state::overpicture(POINT client) const {
  const int area = side * scale;
  return client.x >= origin.x && client.x < origin.x + area && client.y >= origin.y &&
         client.y < origin.y + area;
}

window::~window() = default;

window::state::~state() {
  if (hwnd != nullptr) DestroyWindow(hwnd);
  if (instance != nullptr) UnregisterClassA(classname, instance);
  if (smallicon != nullptr) DestroyIcon(smallicon);
  if (messagefiber != nullptr) DeleteFiber(messagefiber);
  if (framefiber != nullptr) ConvertFiberToThread();
  timeEndPeriod(1);
}

// The picture goes out from the program's memory as it is (present()).
std::unique_ptr<canvas> window::makepicture() { return std::make_unique<canvas>(); }

void window::hidecursor() {
  state& s = *state_;
  s.input.askcursorhidden();
  POINT p;
  if (GetCursorPos(&p) != 0 && WindowFromPoint(p) == s.hwnd && ScreenToClient(s.hwnd, &p) != 0 &&
      s.overpicture(p)) {
    SetCursor(nullptr);
  }
}

void window::state::pumpevents() {
  pumping = true;
  SwitchToFiber(messagefiber);
  pumping = false;
}

pointersample window::pointer() {
  state& st = *state_;
  st.pumpevents();
  const std::uint32_t now = millisecondclock();

  POINT screen{0, 0};
  const bool found = GetCursorPos(&screen) != 0;
  POINT p = screen;  // in the drawing area's device pixels
  const bool known = found && ScreenToClient(st.hwnd, &p) != 0;
  const bool onwindow = known && WindowFromPoint(screen) == st.hwnd;
  // Inside: over the picture, and not behind another window.
  const windowinput::where at{static_cast<int>(p.x), static_cast<int>(p.y), onwindow && st.overpicture(p)};
  const pointersample s = st.input.sample(now, st.held, known ? &at : nullptr,
                                          {static_cast<int>(st.origin.x), static_cast<int>(st.origin.y), st.scale});

  // During a capture the window's cursor applies everywhere and no
  // WM_SETCURSOR arrives: it is set by hand at every sample.
  if (st.input.cursorhiddenasked() && GetCapture() == st.hwnd) {
    SetCursor(onwindow && st.input.cursorhiddenat(s) ? nullptr : st.arrow);
  }
  return s;
}

void window::present(canvas& picture) {
  state& s = *state_;
  HDC dc = GetDC(s.hwnd);
  // GetDC sets no error code to tell why.
  if (dc == nullptr) throw windowerror("cannot draw into the window: Windows gave no device context for it");
  const int k = s.scale;
  const int area = side * k;
  // Whole blocks of device pixels, each the colour of its one canvas pixel.
  SetStretchBltMode(dc, COLORONCOLOR);
  const auto clearmargins = [&] {
    RECT client{0, 0, 0, 0};
    GetClientRect(s.hwnd, &client);
    ExcludeClipRect(dc, s.origin.x, s.origin.y, s.origin.x + area, s.origin.y + area);
    PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
    SelectClipRgn(dc, nullptr);
  };
  // Runs of rows that drawing changed; most of the picture stays the same
  // while the liquid rests, and sending rows is what costs.
  s.copy.present(picture, clearmargins, [&](int first, int end) {
    const int rows = end - first;
    const std::uint32_t* bits = picture.pixels() + static_cast<std::size_t>(first) * side;
    s.bitmap.bmiHeader.biHeight = -rows;  // top-down
    if (k == 1) {
      SetDIBitsToDevice(dc, s.origin.x, s.origin.y + first, side, static_cast<DWORD>(rows), 0, 0,
                        0, static_cast<UINT>(rows), bits, &s.bitmap, DIB_RGB_COLORS);
    } else {
      StretchDIBits(dc, s.origin.x, s.origin.y + first * k, area, rows * k, 0, 0, side, rows, bits,
                    &s.bitmap, DIB_RGB_COLORS, SRCCOPY);
    }
  });
  ReleaseDC(s.hwnd, dc);
}

bool window::closerequested() { return closecheck(state_->input, *state_); }

}  // namespace zembrola
