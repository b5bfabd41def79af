// POSIX file operations: the Linux build's, and the web build's through
// its POSIX layer.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zembrola {

namespace {
// Device and inode number together identify a file, so two paths that name the same file give
// equal identities.
fileidentity identityof(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

mode_t currentumask() {
  // The umask can only be read by setting it, so the old mask is put straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
}  // namespace

int describefile(const std::string& path, fileinfo& info) {
  struct stat st {};
  // Each int-returning function here gives 0 on success or the errno value on failure; stat
  // follows symbolic links.
  if (::stat(path.c_str(), &st) != 0) return errno;
  info.kind = S_ISREG(st.st_mode) ? filekind::regular
              : S_ISDIR(st.st_mode) ? filekind::directory
                                    : filekind::other;
  info.identity = identityof(st);
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
  info.permissions = st.st_mode & 07777;
  return 0;
}

int describestdout(fileidentity& identity) {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0) return errno;
  identity = identityof(st);
  return 0;
}

int resolvefile(const std::string& path, std::string& resolved) {
  // With a null buffer, realpath allocates the result with malloc, hence the free after the copy.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return errno;
  resolved = real;
  std::free(real);
  return 0;
}

std::string folderof(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // For example, "a/b" gives "a", "/b" gives "/" and "b" gives ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string entryof(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b" gives "b"; a path that ends in a slash gives an empty entry.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int createunique(const std::string& prefix, const fileinfo* like, std::string& made,
                 std::FILE*& file) {
  std::string name = prefix + "XXXXXX";
  // mkstemp replaces the six X's in place, so name then holds the created file's path.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  // mkstemp makes it private to the owner; the finished file should be
  // what the file it replaces was, or what any new file would be.
  const mode_t mode = like != nullptr ? like->permissions : 0666 & ~currentumask();
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return error;
  }
  // On success the FILE owns fd and closing it closes the descriptor; on each failure the
  // half-made file is unlinked so no stray temporary remains.
  file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return error;
  }
  made = name;
  return 0;
}

int replacefile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void removefile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace zembrola
