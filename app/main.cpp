// The desktop program: start-up, then one frame after another, each shown at
// its due time, until the window is asked to close.
#include <memory>

#include "app/pacer.h"
#include "app/program.h"
#include "platform/clock.h"

int main() {
  using namespace zembrola;
  const std::unique_ptr<program> p = program::start();
  if (p == nullptr) return 1;
  pacer pace(p->opened());
  const auto sleep = [&pace] { sleepms(pace.nextsleep(millisecondclock())); };
  for (;;) {
    if (!p->frame(sleep)) return 1;
    // Checked only after the frame is shown, so the frame in progress when
    // the close was asked for is always completed.
    if (p->view().closerequested()) return 0;
  }
}
