// Windows file operations. A file's identity is its volume serial number and
// file index: the C library's stat gives every file inode 0.
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

namespace zembrola {

namespace {
int errnoof(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// Consoles, pipes and some devices have no file index: each gets an identity
// of its own, so that it is never taken for another output.
fileidentity unknownidentity() {
  static std::uint64_t next = 0;
  return {~std::uint64_t{0}, next++};
}

fileidentity identityof(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION about{};
  if (GetFileInformationByHandle(h, &about) == 0) return unknownidentity();
  return {about.dwVolumeSerialNumber,
          std::uint64_t{about.nFileIndexHigh} << 32 | std::uint64_t{about.nFileIndexLow}};
}

std::size_t lastseparator(const std::string& path) { return path.find_last_of("/\\"); }
}  // namespace

int describefile(const std::string& path, fileinfo& info) {
  struct _stat64 st {};
  if (_stat64(path.c_str(), &st) != 0) return errno;
  info.kind = (st.st_mode & _S_IFMT) == _S_IFREG   ? filekind::regular
              : (st.st_mode & _S_IFMT) == _S_IFDIR ? filekind::directory
                                                   : filekind::other;
  info.permissions = st.st_mode & 0777;
  // Backup semantics open folders too; no access is asked for, so a file
  // that another program holds open can still be looked at.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    info.identity = unknownidentity();
    return 0;
  }
  info.identity = identityof(h);
  CloseHandle(h);
  return 0;
}

int describestdout(fileidentity& identity) {
  // Text mode would turn every "\n" into "\r\n".
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) return errno;
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return EBADF;
  identity = identityof(h);
  return 0;
}

int resolvefile(const std::string& path, std::string& resolved) {
  char* full = _fullpath(nullptr, path.c_str(), 0);
  if (full == nullptr) return errno != 0 ? errno : ENOENT;
  resolved = full;
  std::free(full);
  return 0;
}

std::string folderof(const std::string& path) {
  const std::size_t slash = lastseparator(path);
  if (slash == std::string::npos) {
    // "C:name" lies in the current folder of drive C.
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  }
  // The root of a drive, or of the current drive, keeps its separator.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::string entryof(const std::string& path) {
  const std::size_t slash = lastseparator(path);
  if (slash != std::string::npos) return path.substr(slash + 1);
  return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

int createunique(const std::string& prefix, const fileinfo* like, std::string& made,
                 std::FILE*& file) {
  const int permissions = like != nullptr && (like->permissions & _S_IWRITE) == 0
                              ? _S_IREAD
                              : _S_IREAD | _S_IWRITE;
  static unsigned counter = 0;
  const unsigned seed = static_cast<unsigned>(GetTickCount()) ^ static_cast<unsigned>(_getpid()) << 16;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + std::to_string((seed + counter++) % 1000000u);
    const int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, permissions);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    file = _fdopen(fd, "wb");
    if (file == nullptr) {
      const int error = errno;
      _close(fd);
      _unlink(name.c_str());
      return error;
    }
    made = name;
    return 0;
  }
  return EEXIST;
}

int replacefile(const std::string& from, const std::string& to) {
  // rename() on Windows refuses to replace an existing file.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
    return errnoof(GetLastError());
  }
  return 0;
}

void removefile(const std::string& path) { _unlink(path.c_str()); }

}  // namespace zembrola
