#include "platform/report.h"

// The page side, in window.js.
extern "C" void zembrola_reportfailure(const char* message);

namespace zembrola {

void reportfailure(const char* message) { zembrola_reportfailure(message); }

}  // namespace zembrola
