#include "tools/headless/outputfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/headless/failure.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

namespace {
[[noreturn]] void cannotwrite(const std::string& name, int error) {
  throw failure(exitwritefailed, name + ": cannot write: " + std::strerror(error));
}

// "dir/name" splits into "dir" and "name"; a bare name lies in ".".
std::string folderof(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
std::string entryof(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentumask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
}  // namespace

outputfile::outputfile(const std::optional<std::string>& path)
    : name_(path ? quotedname(*path) : "standard output") {
  struct stat out {};
  const bool outknown = ::fstat(STDOUT_FILENO, &out) == 0;
  const auto usestdout = [&] {
    file_ = stdout;
    device_ = out.st_dev;
    inode_ = out.st_ino;
    known_ = outknown;
  };
  if (!path) {
    usestdout();
    return;
  }

  mode_t mode = 0;
  struct stat st {};
  if (::stat(path->c_str(), &st) == 0) {
    // /dev/stdout, or any other name for what standard output already is.
    if (outknown && st.st_dev == out.st_dev && st.st_ino == out.st_ino) {
      usestdout();
      return;
    }
    if (S_ISDIR(st.st_mode)) cannotwrite(name_, EISDIR);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    known_ = true;
    if (!S_ISREG(st.st_mode)) {
      file_ = std::fopen(path->c_str(), "wb");
      if (!file_) cannotwrite(name_, errno);
      owned_ = true;
      return;
    }
    // Replace the file a symbolic link leads to, not the link.
    char* real = ::realpath(path->c_str(), nullptr);
    if (!real) cannotwrite(name_, errno);
    target_ = real;
    std::free(real);
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) cannotwrite(name_, errno);
    target_ = *path;
    struct stat folder {};
    if (::stat(folderof(target_).c_str(), &folder) != 0) cannotwrite(name_, errno);
    device_ = folder.st_dev;
    inode_ = folder.st_ino;
    entry_ = entryof(target_);
    known_ = true;
    mode = 0666 & ~currentumask();
  }

  // Beside the target, so that the rename stays on one file system; the name
  // is cut so that a long one still leaves room for the suffix.
  std::string temporary = folderof(target_) + "/." + entryof(target_).substr(0, 200) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) cannotwrite(name_, errno);
  temporary_ = temporary;
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    cannotwrite(name_, error);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    cannotwrite(name_, error);
  }
  owned_ = true;
}

outputfile::~outputfile() {
  if (owned_ && file_) std::fclose(file_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool outputfile::sameas(const outputfile& other) const {
  return known_ && other.known_ && device_ == other.device_ && inode_ == other.inode_ &&
         entry_ == other.entry_;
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
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) cannotwrite(name_, errno);
  temporary_.clear();
}

}  // namespace zembrola::headless
