#include "platform/linux/ximagesender.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/xerrors.h"
#include "platform/window.h"

namespace zembrola {

namespace {

constexpr int side = canvas::width;
static_assert(canvas::width == canvas::height);

// An 8-bit level scaled to the mask's width and put in the mask's place.
std::array<unsigned long, 256> levelsfor(unsigned long mask) {
  std::array<unsigned long, 256> levels{};
  if (mask == 0) return levels;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  for (unsigned long v = 0; v < 256; ++v) levels[v] = ((v * top + 127) / 255) << shift;
  return levels;
}

// One row of the image from a row of the canvas: each pixel's value as a
// `word`, `scale` times over.
template <class word, class F>
void widenrow(char* row, const std::uint32_t* from, int scale, F valueof) {
  for (int x = 0; x < side; ++x) {
    const auto value = static_cast<word>(valueof(from[x]));
    for (int copy = 0; copy < scale; ++copy, row += sizeof(word)) std::memcpy(row, &value, sizeof(word));
  }
}

// The X visual classes by name, for the refusal's message.
const char* visualclassname(int c) {
  switch (c) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "of an unknown class";
  }
}

}  // namespace

ximagesender::ximagesender(Display* display, Window window, int scale)
    : display_(display), window_(window), scale_(scale), side_(side * scale) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window_, &attributes) == 0) {
    throw windowerror("cannot read the window's visual");
  }
  Visual* visual = attributes.visual;
  // SDL prefers DirectColor where there is one, and gives it a straight
  // colour ramp, so it shows pixel values as TrueColor does.
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    throw windowerror(std::string("the display shows no true colour (its visual is ") +
                      visualclassname(visual->c_class) + "), which the picture needs");
  }
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = {XCreateGC(display_, window_, GCGraphicsExposures, &values), freegc{display_}};

  // Shared memory only where the display really takes it: over ssh -X the
  // forwarded display offers the extension but refuses the attach.
  if (XShmQueryExtension(display_) == True) {
    image_.reset(XShmCreateImage(display_, visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                 nullptr, &segment_, static_cast<unsigned>(side_), static_cast<unsigned>(side_)));
    if (image_ != nullptr) {
      const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(side_);
      segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* at = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (at != reinterpret_cast<void*>(-1)) {
        segment_.shmaddr = static_cast<char*>(at);
        segment_.readOnly = False;
        xerrortrap trap(display_);
        XShmAttach(display_, &segment_);
        shared_ = !trap.caught();
        if (!shared_) shmdt(at);
      }
      // Gone once both sides have let go of it, even if the program is killed.
      if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
      if (shared_) {
        image_->data = segment_.shmaddr;
      } else {
        image_.reset();  // its data is not set: nothing else is freed
      }
    }
  }
  if (image_ == nullptr) {
    image_.reset(XCreateImage(display_, visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                              nullptr, static_cast<unsigned>(side_), static_cast<unsigned>(side_), 32, 0));
    if (image_ == nullptr) throw windowerror("cannot make an image for the window's visual");
    // XDestroyImage frees it with free().
    image_->data = static_cast<char*>(
        std::calloc(static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(side_), 1));
    if (image_->data == nullptr) throw windowerror("out of memory for the window's image");
  }
  // The canvas's words as they lie in memory; Xlib reorders the bytes for a
  // server of the other byte order.
  image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

  plaincopy_ = image_->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
               visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
  levels_ = {levelsfor(visual->red_mask), levelsfor(visual->green_mask), levelsfor(visual->blue_mask)};
}

// The image and the GC go with their holders, the image first. Nothing
// throws once the memory is shared, so a constructor that throws leaves none.
ximagesender::~ximagesender() {
  if (shared_) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
  }
}

std::uint32_t* ximagesender::picturememory() {
  const bool aslaid = plaincopy_ && scale_ == 1 && image_->bytes_per_line == side * 4;
  return aslaid ? reinterpret_cast<std::uint32_t*>(image_->data) : nullptr;
}

void ximagesender::convertrows(const canvas& picture, int first, int end) {
  if (picture.pixels() == reinterpret_cast<const std::uint32_t*>(image_->data)) return;  // drawn in place
  const auto converted = [this](std::uint32_t p) {
    return levels_[0][(p >> 16) & 0xff] | levels_[1][(p >> 8) & 0xff] | levels_[2][p & 0xff];
  };
  const auto stride = static_cast<std::size_t>(image_->bytes_per_line);
  for (int y = first; y < end; ++y) {
    const std::uint32_t* from = picture.pixels() + static_cast<std::size_t>(y) * side;
    const int devicey = y * scale_;
    char* row = image_->data + static_cast<std::size_t>(devicey) * stride;
    if (plaincopy_ && scale_ == 1) {
      std::memcpy(row, from, side * sizeof(std::uint32_t));
    } else if (plaincopy_) {
      widenrow<std::uint32_t>(row, from, scale_, [](std::uint32_t p) { return p; });
    } else if (image_->bits_per_pixel == 32) {
      widenrow<std::uint32_t>(row, from, scale_, converted);
    } else if (image_->bits_per_pixel == 16) {
      widenrow<std::uint16_t>(row, from, scale_, converted);
    } else {
      for (int devicex = 0; devicex < side_; ++devicex) {
        XPutPixel(image_.get(), devicex, devicey, converted(from[devicex / scale_]));
      }
    }
    // The block's other rows are copies of its first.
    for (int copy = 1; copy < scale_; ++copy) std::memcpy(row + static_cast<std::size_t>(copy) * stride, row, stride);
  }
}

void ximagesender::sendrows(const canvas& picture, int first, int end, int left, int top) {
  convertrows(picture, first, end);
  const int y = first * scale_;
  const auto rows = static_cast<unsigned>((end - first) * scale_);
  const auto columns = static_cast<unsigned>(side_);
  if (shared_) {
    XShmPutImage(display_, window_, gc_.get(), image_.get(), 0, y, left, top + y, columns, rows, False);
  } else {
    // Xlib may cut a large image into several requests.
    XPutImage(display_, window_, gc_.get(), image_.get(), 0, y, left, top + y, columns, rows);
  }
  lastrows_ = NextRequest(display_) - 1;
}

// Every reply, event and error carries the serial of the last request the
// server had handled.
void ximagesender::finish() {
  if (static_cast<long>(LastKnownRequestProcessed(display_) - lastrows_) < 0) XSync(display_, False);
}

}  // namespace zembrola
