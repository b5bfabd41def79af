#include "tools/headless/outputfile.h"

#include <cerrno>
#include <cstring>

#include "tools/headless/failure.h"

namespace zembrola::headless {

namespace {
[[noreturn]] void cannotwrite(const std::string& name, const std::string& why) {
  throw failure(exitwritefailed, name + ": cannot write: " + why);
}
}  // namespace

outputfile::outputfile(const std::optional<std::string>& path)
    : name_(path ? *path : "standard output") {
  if (!path) {
    file_ = stdout;
    return;
  }
  file_ = std::fopen(path->c_str(), "wb");
  if (!file_) cannotwrite(name_, std::strerror(errno));
  owned_ = true;
}

outputfile::~outputfile() {
  if (owned_ && file_) std::fclose(file_);
}

void outputfile::finish(const std::string& why) {
  // A write that failed earlier fails again when the rest is flushed, which
  // gives the reason afresh.
  int error = 0;
  if (std::fflush(file_) != 0) error = errno;
  if (error == 0 && std::ferror(file_)) error = errno ? errno : EIO;
  if (owned_) {
    if (std::fclose(file_) != 0 && error == 0) error = errno;
    file_ = nullptr;
  }
  if (!why.empty()) cannotwrite(name_, why);
  if (error != 0) cannotwrite(name_, std::strerror(error));
}

}  // namespace zembrola::headless
