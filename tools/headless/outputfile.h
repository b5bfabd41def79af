// An output of the run: a named file, or standard output when no path is
// given.
//
// A regular file is written to a temporary file beside it and renamed into
// place only by commit(), so a run that fails leaves the file as it was. The
// temporary file is made when the output is, so that a path that cannot be
// written fails before the frames are spent rather than after. Standard
// output, devices and pipes are written as they are: they cannot be put back.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/files.h"

namespace zembrola::headless {

class outputfile {
 public:
  // Throws a write failure when the file cannot be created.
  explicit outputfile(const std::optional<std::string>& path);
  // Removes the temporary file unless it was committed.
  ~outputfile();
  outputfile(const outputfile&) = delete;
  outputfile& operator=(const outputfile&) = delete;

  std::FILE* stream() const { return file_; }

  // Whether both outputs would end in the same file, however their names are
  // spelt: the same device and inode, or for a file yet to be made the same
  // name in the same folder. Standard output is a file like the others.
  bool sameas(const outputfile& other) const;

  // Flushes and closes; throws a write failure naming the file, with `why`
  // when given, else the system's reason.
  void finish(const std::string& why = "");
  // Puts the finished file in place; throws a write failure when it cannot.
  void commit();

 private:
  std::string name_;  // as messages show it
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  std::string target_;     // where commit() puts the temporary file
  std::string temporary_;  // empty when written in place or once committed
  fileidentity identity_;  // what the name leads to: the file itself, or
                           // the folder it will be made in, then
  std::string entry_;      // its name there
  bool known_ = false;     // false when standard output is closed
};

}  // namespace zembrola::headless
