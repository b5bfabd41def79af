// The picture as the compositor reads it: two wl_shm buffers (XRGB8888) in
// one shared memory pool, one shown while the next frame goes into the
// other. A buffer the compositor holds is not written; each buffer keeps the
// canvas rows it is behind on, so only those are copied into it, each canvas
// pixel widened to a k x k block of device pixels.
#pragma once

#include <wayland-client.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/canvas.h"

namespace zembrola {

class shmpicture {
 public:
  // Buffers of side x side device pixels, black, with the picture's k x k
  // blocks in their middle. Throws windowerror when the memory cannot be had.
  shmpicture(wl_shm* shm, int side, int scale);
  ~shmpicture();
  shmpicture(const shmpicture&) = delete;
  shmpicture& operator=(const shmpicture&) = delete;

  int side() const { return side_; }
  int scale() const { return scale_; }
  // The picture's corner in the buffer, device pixels each way.
  int corner() const { return (side_ - canvas::width * scale_) / 2; }

  // Canvas rows first .. end - 1 changed: every buffer is behind on them.
  void changed(int first, int end);
  // A buffer the compositor does not hold, brought up to date with the
  // picture; nullptr while it holds both. Counts as held from here until the
  // compositor releases it.
  wl_buffer* take(const canvas& picture);

 private:
  struct slot {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool held = false;
    std::bitset<canvas::height> behind;
  };
  static void released(void* data, wl_buffer* buffer);
  void copyrow(const canvas& picture, slot& s, int y) const;

  int side_;
  int scale_;
  std::size_t bytes_ = 0;  // of the mapping, both buffers
  void* memory_ = nullptr;
  wl_shm_pool* pool_ = nullptr;
  std::array<slot, 2> slots_{};
};

}  // namespace zembrola
