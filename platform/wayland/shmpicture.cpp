/*
 * Keeps two frames in one memfd-backed pool. The constructor maps the pool and makes one buffer
 * per slot, changed marks rows stale in both slots, and take refreshes a free slot's stale rows
 * and marks it held. The compositor's release event clears held again through released.
 */
#include "platform/wayland/shmpicture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/window.h"

namespace zembrola {


// data is the slot that was registered with the listener, so a release frees exactly that buffer
// for take.
void shmpicture::released(void* data, wl_buffer*) { static_cast<slot*>(data)->held = false; }

shmpicture::shmpicture(wl_shm* shm, int side, int scale) : side_(side), scale_(scale) {
  // Four bytes per XRGB8888 pixel: side 1024 gives 4 MiB a slot, and 8 MiB for both.
  const std::size_t each = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
  bytes_ = each * slots_.size();
  const int fd = memfd_create("zembrola-picture", MFD_CLOEXEC);
  if (fd < 0) throw windowerror("no shared memory for the picture");
  if (ftruncate(fd, static_cast<off_t>(bytes_)) != 0) {
    close(fd);
    throw windowerror("no shared memory for the picture");
  }
  memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    close(fd);
    throw windowerror("no shared memory for the picture");
  }
  // Fresh memory is all zeros: black, whatever the unused byte.
  pool_ = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes_));
  close(fd);  // the pool holds it
  static const wl_buffer_listener listener{.release = released};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slot& s = slots_[i];
    s.pixels = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(memory_) + i * each);
    s.buffer = wl_shm_pool_create_buffer(pool_, static_cast<std::int32_t>(i * each), side, side, side * 4,
                                         WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(s.buffer, &listener, &s);
    // Every row starts stale, so a slot's first take copies the whole picture into it.
    s.behind.set();
  }
}

shmpicture::~shmpicture() {
  for (slot& s : slots_) {
    if (s.buffer != nullptr) wl_buffer_destroy(s.buffer);
  }
  if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

void shmpicture::changed(int first, int end) {
  for (slot& s : slots_) {
    for (int y = first; y < end; ++y) s.behind.set(static_cast<std::size_t>(y));
  }
}

void shmpicture::copyrow(const canvas& picture, slot& s, int y) const {
  const std::uint32_t* from = picture.pixels() + static_cast<std::ptrdiff_t>(y) * canvas::width;
  const int left = corner();
  // Canvas row y starts corner() + y * scale device rows down and corner() pixels in: with side
  // 1100, scale 2 and a 512-pixel canvas, corner is 38, so row 3 starts at device row 44, column
  // 38.
  std::uint32_t* first = s.pixels + static_cast<std::ptrdiff_t>(corner() + y * scale_) * side_ + left;
  if (scale_ == 1) {
    std::copy_n(from, canvas::width, first);
    return;
  }
  for (int x = 0; x < canvas::width; ++x) std::fill_n(first + x * scale_, scale_, from[x]);
  for (int dy = 1; dy < scale_; ++dy) std::copy_n(first, canvas::width * scale_, first + dy * side_);
}

wl_buffer* shmpicture::take(const canvas& picture) {
  for (slot& s : slots_) {
    if (s.held) continue;
    for (int y = 0; y < canvas::height; ++y) {
      if (s.behind.test(static_cast<std::size_t>(y))) copyrow(picture, s, y);
    }
    // Only this slot's stale rows are cleared; the other slot keeps its own until it is taken.
    s.behind.reset();
    s.held = true;
    return s.buffer;
  }
  return nullptr;
}

}  // namespace zembrola
