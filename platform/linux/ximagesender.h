// Sends rows of the canvas to the window as X image requests. SDL's window
// surface does the same, but it gives up where real displays need it: a
// forwarded display (ssh -X) that offers MIT shared memory and then refuses
// it ends the program inside Xlib, and a 30-bit deep colour visual has no
// SDL pixel format at all. Here shared memory is tried and, when the display
// refuses it, plain image requests carry the rows; and any TrueColor
// or DirectColor visual is served, the rows converted when its layout is not the canvas's.
// On a scaled desktop each canvas pixel goes out as a square block of
// device pixels, widened here row by row, so only changed rows cost.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/canvas.h"

namespace zembrola {

class ximagesender {
 public:
  // Each canvas pixel is shown as a scale x scale block.
  // Throws windowerror when the window's visual cannot show the picture.
  ximagesender(Display* display, Window window, int scale);
  ~ximagesender();
  ximagesender(const ximagesender&) = delete;
  ximagesender& operator=(const ximagesender&) = delete;

  // Where the images are sent from, when it is laid out as the canvas's (a
  // word a pixel, 0xffRRGGBB, no gaps between rows, no scaling): a canvas
  // drawn there is sent as it is, no row copied. nullptr where the rows are
  // converted or widened on the way.
  std::uint32_t* picturememory();

  // Sends rows first to end - 1 of the picture, with its top-left corner at
  // (left, top) of the window, in device pixels.
  void sendrows(const canvas& picture, int first, int end, int left, int top);
  // Returns once the X server has taken every row sent: the rows in shared
  // memory, the picture's own among them, may be written again, and a slow
  // link holds the frame rate back instead of filling up with frames. A
  // reply to a request made after the rows says so already, and then this
  // sends nothing and waits for nothing.
  void finish();

  bool sharedmemory() const { return shared_; }

 private:
  void convertrows(const canvas& picture, int first, int end);

  // Held so that a constructor that throws halfway frees what it made.
  struct freegc {
    Display* display;
    void operator()(GC gc) const { XFreeGC(display, gc); }
  };
  struct destroyimage {
    void operator()(XImage* image) const { XDestroyImage(image); }
  };

  Display* display_;
  Window window_;
  int scale_;
  int side_;  // of the image, device pixels
  std::unique_ptr<std::remove_pointer_t<GC>, freegc> gc_;
  std::unique_ptr<XImage, destroyimage> image_;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  bool plaincopy_ = false;  // the image's pixels are laid out as the canvas's
  unsigned long lastrows_ = 0;  // the serial of the last request that carried rows
  // The visual's pixel value of each 8-bit red, green and blue level.
  std::array<std::array<unsigned long, 256>, 3> levels_{};
};

}  // namespace zembrola
