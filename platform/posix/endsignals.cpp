#include "platform/posix/endsignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zembrola {

namespace {

volatile std::sig_atomic_t arrived = 0;
int wake[2] = {-1, -1};  // written by the handler, read end watched by the waits

extern "C" void noteendsignal(int) {
  const int saved = errno;
  arrived = 1;
  // Non-blocking: a full pipe already wakes whoever waits.
  if (wake[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(wake[1], "", 1);
  }
  errno = saved;
}

}  // namespace

int watchendsignals() {
  if (wake[0] >= 0) return wake[0];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = noteendsignal;
  sigemptyset(&action.sa_mask);
  // Calls that a signal cuts short go on by themselves; the waits that
  // matter watch the descriptor.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // One ignored from the start stays so: nohup, or a shell's background job.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  return wake[0];
}

bool endsignalled() { return arrived != 0; }

}  // namespace zembrola
