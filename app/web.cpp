// The page's program: start-up as on the desktop, then one frame at each
// display refresh at which one is due. The browser calls the frames; there is
// no loop to leave, since a page is closed by the browser.
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "app/animationframes.h"
#include "app/frame.h"
#include "app/startup.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/window.h"

namespace zembrola {
namespace {

struct program {
  std::unique_ptr<window> page;
  animationframes frames;
  std::unique_ptr<world> w;
  std::unique_ptr<loopstate> loop = std::make_unique<loopstate>();
  std::unique_ptr<canvas> picture = std::make_unique<canvas>();
};

EM_BOOL refresh(double, void* data) {
  program& p = *static_cast<program*>(data);
  if (!p.frames.due(millisecondclock())) return EM_TRUE;
  const pointersample sample = p.page->pointer();
  simulateframe(*p.w, *p.loop, sample);
  drawframe(*p.picture, *p.loop, p.w->pullstrength);
  p.page->present(*p.picture);
  return EM_TRUE;
}

}  // namespace
}  // namespace zembrola

int main() {
  using namespace zembrola;
  seededrandom random(millisecondclock());
  std::unique_ptr<window> page;
  try {
    page = std::make_unique<window>("Zembrola");
  } catch (const windowerror& e) {
    std::fprintf(stderr, "zembrola: cannot open the window: %s\n", e.what());
    return 1;
  }
  // Lives as long as the page: the browser keeps calling its frames.
  auto* p = new program{std::move(page), animationframes(millisecondclock()), nullptr};
  // The particles are made while the canvas is already up and black.
  p->w = makeworld(random);
  p->page->hidecursor();
  emscripten_request_animation_frame_loop(refresh, p);
  return 0;
}
