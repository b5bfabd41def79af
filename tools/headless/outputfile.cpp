#include "tools/headless/outputfile.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "tools/headless/failure.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

namespace {
[[noreturn]] void cannotwrite(const std::string& name, int error) {
  throw failure(exitwritefailed, name + ": cannot write: " + std::strerror(error));
}
}  // namespace

outputfile::outputfile(const std::optional<std::string>& path)
    : name_(path ? quotedname(*path) : "standard output") {
  fileidentity out;
  const bool outknown = describestdout(out) == 0;
  const auto usestdout = [&] {
    file_ = stdout;
    identity_ = out;
    known_ = outknown;
  };
  if (!path) {
    usestdout();
    return;
  }

  fileinfo existing;
  const int missing = describefile(*path, existing);
  if (missing == 0) {
    // /dev/stdout, or any other name for what standard output already is.
    if (outknown && existing.identity == out) {
      usestdout();
      return;
    }
    if (existing.kind == filekind::directory) cannotwrite(name_, EISDIR);
    identity_ = existing.identity;
    known_ = true;
    if (existing.kind != filekind::regular) {
      file_ = std::fopen(path->c_str(), "wb");
      if (!file_) cannotwrite(name_, errno);
      owned_ = true;
      return;
    }
    // Replace the file a symbolic link leads to, not the link.
    if (const int error = resolvefile(*path, target_)) cannotwrite(name_, error);
  } else {
    if (missing != ENOENT) cannotwrite(name_, missing);
    target_ = *path;
    fileinfo folder;
    if (const int error = describefile(folderof(target_), folder)) cannotwrite(name_, error);
    identity_ = folder.identity;
    entry_ = entryof(target_);
    known_ = true;
  }

  // Beside the target, so that the rename stays on one file system; the name
  // is cut so that a long one still leaves room for the suffix. It keeps the
  // permissions of the file it replaces.
  const std::string prefix = folderof(target_) + "/." + entryof(target_).substr(0, 200) + ".";
  if (const int error = createunique(prefix, missing == 0 ? &existing : nullptr, temporary_, file_)) {
    cannotwrite(name_, error);
  }
  owned_ = true;
}

outputfile::~outputfile() {
  if (owned_ && file_) std::fclose(file_);
  if (!temporary_.empty()) removefile(temporary_);
}

bool outputfile::sameas(const outputfile& other) const {
  return known_ && other.known_ && identity_ == other.identity_ && entry_ == other.entry_;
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
  if (!why.empty()) throw failure(exitwritefailed, name_ + ": cannot write: " + why);
  if (error != 0) cannotwrite(name_, error);
}

void outputfile::commit() {
  if (temporary_.empty()) return;
  if (const int error = replacefile(temporary_, target_)) cannotwrite(name_, error);
  temporary_.clear();
}

}  // namespace zembrola::headless
