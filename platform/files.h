// What the tools need of the file system beyond the C library: which file a
// name leads to, however it is spelt, and putting a finished file in place of
// another. Failures are errno values (0 is success), so every platform
// reports them alike through strerror.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zembrola {

// A file as the file system knows it: device and inode, or volume serial and
// file index. Equal for two names of one file.
struct fileidentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const fileidentity&) const = default;
};

enum class filekind { regular, directory, other };

struct fileinfo {
  filekind kind = filekind::other;
  fileidentity identity;
  unsigned permissions = 0;  // where the platform keeps them
};

// ENOENT when there is nothing of that name.
int describefile(const std::string& path, fileinfo& info);

// What standard output is; also switches it to binary writes, so that what
// is written is what arrives, line ends included.
int describestdout(fileidentity& identity);

// The absolute name of the file, through any symbolic links.
int resolvefile(const std::string& path, std::string& resolved);

// "dir/name" splits into "dir" and "name"; a bare name lies in ".".
std::string folderof(const std::string& path);
std::string entryof(const std::string& path);

// Makes a new, empty file named `prefix` plus a unique ending, open for
// binary writing; with `like` it gets that file's permissions, else those of
// any new file.
int createunique(const std::string& prefix, const fileinfo* like, std::string& made,
                 std::FILE*& file);

// Renames `from` to `to`, replacing any file there.
int replacefile(const std::string& from, const std::string& to);

void removefile(const std::string& path);

}  // namespace zembrola
