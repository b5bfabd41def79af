// Preloaded into the desktop program by a test or the benchmark that counts
// the frames it shows: notes the time of
// every XQueryPointer, the round trip that ends showing a frame (once per
// frame, even when no row changed; start-up and the first frame after the
// window was hidden make one more), in a file the benchmark reads.
//
// The file is mapped in memory, so recording a frame costs no system call and
// nothing is lost when the program is stopped from outside. Layout: a 64-bit
// count, then one 64-bit CLOCK_MONOTONIC reading in nanoseconds per frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t capacity = 60 * 60 * 60;  // an hour at 60 frames per second

struct _XDisplay;
using xid = unsigned long;
using presentfunction = int (*)(_XDisplay*, xid, xid*, xid*, int*, int*, int*, int*, unsigned*);
presentfunction realpresent = nullptr;
constexpr const char* presentname = "XQueryPointer";
std::uint64_t* record = nullptr;  // [0] count, then the readings

__attribute__((constructor)) void openrecord() {
  realpresent = reinterpret_cast<presentfunction>(dlsym(RTLD_NEXT, presentname));
  const char* path = std::getenv("PRESENTLOG_FILE");
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::size_t bytes = (capacity + 1) * sizeof(std::uint64_t);
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) record = static_cast<std::uint64_t*>(p);
  }
  close(fd);
}

}  // namespace

extern "C" int XQueryPointer(_XDisplay* display, xid window, xid* root, xid* child, int* rootx, int* rooty,
                             int* x, int* y, unsigned* mask) {
  if (realpresent == nullptr)
    realpresent = reinterpret_cast<presentfunction>(dlsym(RTLD_NEXT, presentname));
  const int status = realpresent(display, window, root, child, rootx, rooty, x, y, mask);
  if (record == nullptr || record[0] >= capacity) return status;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const std::uint64_t n = record[0];
  record[n + 1] =
      static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
  std::atomic_thread_fence(std::memory_order_release);
  record[0] = n + 1;
  return status;
}
