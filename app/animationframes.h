// Frame pacing where the display sets the beat: a browser calls the page once
// per display refresh, and the program's frame runs in the first call at which
// the pacer finds it due, so a 120 Hz screen shows the liquid at the same 60
// frames a second as a 60 Hz one.
//
// The calls fall on the refreshes, not on the pacer's due times, so a frame
// runs at the refresh nearest to its due time: up to half a refresh early, or
// up to half a refresh late without counting as late. A call later than that
// (the tab was hidden, a frame took too long) restarts the schedule from then,
// as a late frame does on the desktop.
#pragma once

#include <cstdint>

#include "app/pacer.h"

namespace zembrola {

class animationframes {
 public:
  explicit animationframes(std::uint32_t opened) : pace_(opened), last_(opened) {}

  // Called at every display refresh with the clock reading; true when the
  // program's next frame is to be run and shown now.
  bool due(std::uint32_t now) {
    const std::int32_t gap = static_cast<std::int32_t>(now - last_);
    last_ = now;
    // Refreshes come every 4 to 34 ms; longer gaps are pauses, not the beat.
    if (gap >= 4 && gap <= 34) refresh16_ += (gap * 16 - refresh16_) / 8;
    // Rounded up, so that the windows of two refreshes leave no gap.
    const std::uint32_t half = static_cast<std::uint32_t>((refresh16_ + 31) / 32);
    if (pacer early = pace_; early.nextsleep(now + half) > 0) return false;  // not yet
    if (pacer ontime = pace_; ontime.nextsleep(now - half) > 0) {
      pace_ = ontime;
      return true;
    }
    pace_.nextsleep(now);  // late: the schedule restarts now
    return true;
  }

 private:
  pacer pace_;
  std::uint32_t last_;
  std::int32_t refresh16_ = 267;  // the refresh interval in sixteenths of a ms; 60 Hz at first
};

}  // namespace zembrola
