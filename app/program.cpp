/*
 * Builds the program in stages, with the window first, so nothing else is made when it cannot
 * open. Each frame's calls are wrapped so that a window error becomes a reported false return, not
 * an escaping exception.
 */
#include "app/program.h"

#include <string>

#include "app/startup.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/report.h"
#include "render/icon.h"

namespace zembrola {

namespace {

void reportwindowerror(const char* what, const windowerror& e) {
  reportfailure((std::string("zembrola: ") + what + e.what()).c_str());
}

}  // namespace

program::program(std::unique_ptr<window> view, std::uint32_t opened)
    : view_(std::move(view)), opened_(opened) {}

std::unique_ptr<program> program::start() {
  // The seed is the clock reading taken before the window opens.
  seededrandom random(millisecondclock());
  std::unique_ptr<window> view;
  try {
    view = std::make_unique<window>("Zembrola", drawicon);
  } catch (const windowerror& e) {
    reportwindowerror("cannot open the window: ", e);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it; the opening time is read only
  // after the window exists.
  std::unique_ptr<program> p(new program(std::move(view), millisecondclock()));
  // The particles are made while the window is already up and black.
  p->world_ = makeworld(random);
  p->picture_ = p->view_->makepicture();
  p->view_->hidecursor();
  return p;
}

bool program::frame(const std::function<void()>& beforeshow) {
  try {
    const pointersample sample = view_->pointer();
    simulateframe(*world_, *loop_, sample);
    drawframe(*picture_, *loop_, world_->pullstrength);
    // The page passes nullptr here, because the refresh has already chosen the moment.
    if (beforeshow) beforeshow();
    view_->present(*picture_);
    return true;
  } catch (const windowerror& e) {
    reportwindowerror("cannot show the window: ", e);
    return false;
  }
}

}  // namespace zembrola
