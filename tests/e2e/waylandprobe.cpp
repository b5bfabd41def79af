// What the Wayland tests see and do in a compositor, from outside the
// program.
//
//   waylandprobe picture SCREENSHOT K PNG [LEFT TOP]
//       finds the program's picture in a screenshot of the output (PNG, in
//       device pixels): its top-left corner, where the fading overlay's dark
//       red begins, and its width and height; then, with each canvas pixel a
//       K x K block there, saves the 512 x 512 picture as PNG and prints the
//       cell counts of x11probe's picture request, and how many of the rows
//       just above the picture are covered by something other than the
//       desktop's background (a title bar), the background being the
//       screenshot's bottom-left pixel, and where the pointer marker shows a
//       pull (-1 -1 where it does not). With LEFT TOP the picture's corner is
//       known already: a picture stirred up to its top row has no dark red
//       there to find.
//   waylandprobe cursor SCREENSHOT X Y SIZE
//       counts the pure black and white pixels in the SIZE x SIZE square
//       just below and right of X, Y, where an arrow cursor there shows
//   waylandprobe canvas
//       prints the picture's side in pixels, "side N", for the scripts
//   waylandprobe pointer
//       a virtual pointer (zwlr_virtual_pointer_v1) driven by lines on
//       standard input: "move X Y W H" (to X, Y of an output W x H, its
//       device pixels), "down B" and "up B" (B 1 left, 2 middle, 3 right);
//       "ok" on standard output once the compositor has each.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "tests/e2e/picturesummary.h"
#include "virtual-pointer-unstable-v1-client-protocol.h"

namespace {

using picturesummary::rgb;
using picturesummary::side;

struct screenshot {
  int width = 0;
  int height = 0;
  std::vector<rgb> px;
  rgb at(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

bool same(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool load(const char* path, screenshot& shot) {
  int channels = 0;
  unsigned char* data = stbi_load(path, &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) {
    std::fprintf(stderr, "waylandprobe: %s: %s\n", path, stbi_failure_reason());
    return false;
  }
  shot.px.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  for (std::size_t i = 0; i < shot.px.size(); ++i) shot.px[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
  stbi_image_free(data);
  return true;
}

int picture(const char* path, int k, const char* out, int knownleft, int knowntop) {
  if (k < 1 || k > 8) {
    std::fprintf(stderr, "waylandprobe: scale %d is not 1 to 8\n", k);
    return 2;
  }
  screenshot shot;
  if (!load(path, shot)) return 2;
  // The first row that holds a long run of dark red: the picture's top
  // row, settled under the overlay, the run's start its left edge.
  constexpr int run = 64;
  int left = knownleft;
  int top = knowntop;
  for (int y = 0; y < shot.height && top < 0; ++y) {
    int length = 0;
    for (int x = 0; x < shot.width; ++x) {
      length = picturesummary::darkred(shot.at(x, y)) ? length + 1 : 0;
      if (length == run) {
        left = x - run + 1;
        top = y;
        break;
      }
    }
  }
  if (top < 0) {
    std::printf("nopicture\n");
    return 1;
  }
  // The row runs on through whatever the picture has drawn in it, both
  // ways: the pointer marker, white, or a particle still falling. The
  // overlay mixes every colour drawn toward dark red, so none has less red
  // or blue than green, and none but black and the white marker is grey;
  // title bars, borders, shadows and the background all are, or have more
  // green than red.
  const auto white = [](rgb c) { return same(c, {255, 255, 255}); };
  const auto ofpicture = [&](rgb c) { return white(c) || (c.r >= c.g && c.b >= c.g && (c.r > c.g || c.b > c.g)); };
  const auto toprow = [&](int x) { return ofpicture(shot.at(x, top)); };
  while (knownleft < 0 && left > 0 && toprow(left - 1)) --left;
  int width = 0;
  while (left + width < shot.width && toprow(left + width)) ++width;
  // Down the middle column: as far as the colours are the picture's.
  int height = 0;
  while (top + height < shot.height && ofpicture(shot.at(left + width / 2, top + height))) ++height;
  std::printf("corner %d %d\nsize %d %d\n", left, top, width, height);

  const rgb background = shot.at(0, shot.height - 1);
  int coveredrows = 0;
  const int above = 16 * k;
  for (int y = std::max(0, top - above); y < top; ++y) {
    int differs = 0;
    for (int x = left; x < left + width; ++x) differs += same(shot.at(x, y), background) ? 0 : 1;
    if (differs * 10 >= width * 9) ++coveredrows;
  }
  std::printf("titlebar %d of %d\n", coveredrows, above);

  const int device = side * k;
  if (left + device > shot.width || top + device > shot.height) {
    std::printf("cut off\n");
    return 1;
  }
  std::vector<rgb> px(static_cast<std::size_t>(side * side));
  int mixedblocks = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const rgb p = shot.at(left + x * k, top + y * k);
      bool uniform = true;
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) uniform = uniform && same(shot.at(left + x * k + dx, top + y * k + dy), p);
      }
      if (!uniform) ++mixedblocks;
      px[static_cast<std::size_t>(y * side + x)] = p;
    }
  }
  // The pointer marker as it shows a pull: two white pixels, four apart in
  // a row, around the pointer.
  const auto whiteat = [&](int x, int y) { return white(px[static_cast<std::size_t>(y * side + x)]); };
  int markerx = -1;
  int markery = -1;
  for (int y = 0; y < side && markery < 0; ++y) {
    for (int x = 0; x + 4 < side; ++x) {
      if (whiteat(x, y) && whiteat(x + 4, y) && !whiteat(x + 2, y)) {
        markerx = x + 2;
        markery = y;
        break;
      }
    }
  }
  std::printf("marker %d %d\n", markerx, markery);
  if (!picturesummary::writepicture(out, px, "waylandprobe")) return 2;
  picturesummary::print(px, mixedblocks);
  return 0;
}

// The cursor's pixels, black and white, in the square of `size` device
// pixels below and right of the pointer at (x, y), where an arrow cursor
// lies; the marker sits beside the pointer, and nothing else around it is
// pure black or white once the picture has settled.
int cursor(const char* path, int x, int y, int size) {
  screenshot shot;
  if (!load(path, shot)) return 2;
  int found = 0;
  for (int dy = 3; dy < 3 + size; ++dy) {
    for (int dx = 1; dx < 1 + size; ++dx) {
      if (x + dx >= shot.width || y + dy >= shot.height) continue;
      const rgb c = shot.at(x + dx, y + dy);
      if (same(c, {0, 0, 0}) || same(c, {255, 255, 255})) ++found;
    }
  }
  std::printf("cursor %d\n", found);
  return 0;
}

// --- the virtual pointer --------------------------------------------------

zwlr_virtual_pointer_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}
void globalremove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registrylistener{.global = global, .global_remove = globalremove};

std::uint32_t buttoncode(int b) {
  switch (b) {
    case 1:
      return BTN_LEFT;
    case 2:
      return BTN_MIDDLE;
    default:
      return BTN_RIGHT;
  }
}

int pointer() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "waylandprobe: no compositor\n");
    return 2;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registrylistener, nullptr);
  wl_display_roundtrip(display);
  if (manager == nullptr) {
    std::fprintf(stderr, "waylandprobe: the compositor offers no virtual pointer\n");
    return 2;
  }
  zwlr_virtual_pointer_v1* device = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  std::uint32_t time = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    time += 10;
    if (what == "move") {
      std::uint32_t x = 0, y = 0, w = 0, h = 0;
      words >> x >> y >> w >> h;
      zwlr_virtual_pointer_v1_motion_absolute(device, time, x, y, w, h);
    } else if (what == "down" || what == "up") {
      int b = 0;
      words >> b;
      zwlr_virtual_pointer_v1_button(device, time, buttoncode(b),
                                     what == "down" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      std::fprintf(stderr, "waylandprobe: unknown pointer request %s\n", line.c_str());
      return 2;
    }
    zwlr_virtual_pointer_v1_frame(device);
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "waylandprobe: lost the compositor\n");
      return 2;
    }
    std::printf("ok\n");
    std::fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(device);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "picture" && (argc == 5 || argc == 7)) {
    return picture(argv[2], std::atoi(argv[3]), argv[4], argc == 7 ? std::atoi(argv[5]) : -1,
                   argc == 7 ? std::atoi(argv[6]) : -1);
  }
  if (what == "pointer" && argc == 2) return pointer();
  if (what == "cursor" && argc == 6) return cursor(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (what == "canvas" && argc == 2) {
    std::printf("side %d\n", side);
    return 0;
  }
  std::fprintf(stderr, "usage: waylandprobe picture SCREENSHOT K PNG [LEFT TOP] | cursor SCREENSHOT X Y SIZE | pointer | canvas\n");
  return 2;
}
