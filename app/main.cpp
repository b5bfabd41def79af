// The desktop program: start-up, then one frame after another until the
// window is asked to close.
#include <memory>
#include <string>

#include "app/frame.h"
#include "app/pacer.h"
#include "app/startup.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/report.h"
#include "platform/window.h"

int main() try {
  using namespace zembrola;

  const char* const title = "Zembrola";
  seededrandom random(millisecondclock());

  std::unique_ptr<window> desktop;
  try {
    desktop = std::make_unique<window>(title);
  } catch (const windowerror& e) {
    zembrola::reportfailure((std::string("zembrola: cannot open the window: ") + e.what()).c_str());
    return 1;
  }
  pacer pace(millisecondclock());

  // The particles are made while the window is already up and black.
  const std::unique_ptr<world> w = makeworld(random);
  const auto loop = std::make_unique<loopstate>();
  const auto picture = std::make_unique<canvas>();
  desktop->hidecursor();

  for (;;) {
    const pointersample sample = desktop->pointer();
    simulateframe(*w, *loop, sample);
    drawframe(*picture, *loop, w->pullstrength);
    sleepms(pace.nextsleep(millisecondclock()));
    desktop->present(*picture);
    // Checked only after the frame is shown, so the frame in progress when
    // the close was asked for is always completed.
    if (desktop->closerequested()) return 0;
  }
} catch (const zembrola::windowerror& e) {
  zembrola::reportfailure((std::string("zembrola: cannot show the window: ") + e.what()).c_str());
  return 1;
}
