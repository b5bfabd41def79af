// The desktop program: the command line's answer, or start-up, then one
// frame after another, each shown at its due time, until the window is asked
// to close.
#include <memory>

#include "app/commandline.h"
#include "app/pacer.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/report.h"

int main(int argc, char** argv) {
  using namespace zembrola;
  // Answered before anything else, so that no display is needed for it.
  const commandlinereply reply = readcommandline(argc, argv);
  if (!reply.openwindow) {
    // A refusal keeps its status, whether or not it could be told.
    if (printanswer(reply.words.c_str(), reply.refusal) || reply.refusal) return reply.status;
    reportfailure("zembrola: cannot write to standard output");
    return 1;
  }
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
