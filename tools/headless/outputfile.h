// An output of the run: a named file, or standard output when no path is
// given. It is opened when made, so that a path that cannot be written fails
// before the frames are spent rather than after.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace zembrola::headless {

class outputfile {
 public:
  // Throws a write failure when the file cannot be created.
  explicit outputfile(const std::optional<std::string>& path);
  ~outputfile();
  outputfile(const outputfile&) = delete;
  outputfile& operator=(const outputfile&) = delete;

  std::FILE* stream() const { return file_; }
  // Flushes and closes; throws a write failure naming the file, with `why`
  // when given, else the system's reason.
  void finish(const std::string& why = "");

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace zembrola::headless
