// SIGTERM, SIGINT and SIGHUP, which a logout, a service manager and Ctrl+C
// in the terminal send, end the program as a close request does: after the
// frame in progress, with status 0. A handler only takes note of them; the
// window hears of it in every wait, also the ones that last (minimised, or
// never shown), through a descriptor that its poll watches.
#pragma once

namespace zembrola {

// Installs the handlers, once; a signal ignored when the program started
// (nohup, a background job of a shell) is left ignored. Returns the descriptor that becomes readable
// when one of the signals has arrived, -1 where none could be made (the
// flag still tells then, at the next event).
int watchendsignals();

// Whether one of the signals has arrived since the handlers went in.
bool endsignalled();

}  // namespace zembrola
