// The page's program: start-up as on the desktop, then one frame at each
// display refresh at which one is due. The browser calls the frames; there is
// no loop to leave, since a page is closed by the browser.
#include <emscripten/html5.h>

#include <memory>

#include "app/animationframes.h"
#include "app/program.h"
#include "platform/clock.h"

namespace zembrola {
namespace {

struct page {
  std::unique_ptr<program> run;
  animationframes frames;
};

EM_BOOL refresh(double, void* data) {
  page& p = *static_cast<page*>(data);
  if (!p.frames.due(millisecondclock())) return EM_TRUE;
  // A window that cannot show frames any more needs no more refreshes.
  return p.run->frame(nullptr) ? EM_TRUE : EM_FALSE;
}

}  // namespace
}  // namespace zembrola

int main() {
  using namespace zembrola;
  std::unique_ptr<program> run = program::start();
  if (run == nullptr) return 1;
  const std::uint32_t opened = run->opened();
  // Lives as long as the page: the browser keeps calling its frames.
  auto* p = new page{std::move(run), animationframes(opened)};
  emscripten_request_animation_frame_loop(refresh, p);
  return 0;
}
