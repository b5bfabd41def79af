#include "platform/windowinput.h"

#include "platform/presentscale.h"

namespace zembrola {

pointersample windowinput::sample(std::uint32_t now, unsigned held, const where* at, layout picture) {
  const unsigned buttons = held | pressed_;
  pressed_ = 0;
  if (at != nullptr && (at->inside || buttons != 0)) {
    x_ = at->x;
    y_ = at->y;
  }
  pointersample s;
  s.now = now;
  s.x = tocanvas(x_ - picture.left, picture.scale);
  s.y = tocanvas(y_ - picture.top, picture.scale);
  s.button1 = (buttons & leftbutton) != 0 ? 1 : 0;
  s.button2 = (buttons & rightbutton) != 0 ? 1 : 0;
  s.button3 = (buttons & middlebutton) != 0 ? 1 : 0;
  // A running sum that wraps like an int32, however far it is turned.
  s.wheel = static_cast<std::int32_t>(static_cast<std::uint32_t>(wheel_ / notch));
  return s;
}

}  // namespace zembrola
