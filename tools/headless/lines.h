// Line-oriented input files: numbered lines of whitespace-separated tokens,
// with blank lines and '#' comments skipped, and numbers that must fill their
// whole token.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zembrola::headless {

class linereader {
 public:
  // Opens the file; throws a bad-input failure naming it when that fails.
  explicit linereader(const std::string& path);
  // Reads a stream that stays the caller's; messages call it `name`.
  linereader(std::FILE* in, const std::string& name);
  ~linereader();
  linereader(const linereader&) = delete;
  linereader& operator=(const linereader&) = delete;

  // The tokens of the next line that holds any, but no more than `most`: a
  // reader that wants n fields asks for n + 1 and so sees a field too many
  // without splitting the rest of a huge line. false at the end of the file.
  // The tokens point into the line and stay good until the next call. A read
  // that fails for any reason, running out of memory included, is a
  // bad-input failure, never a silent end.
  bool next(std::vector<std::string_view>& tokens, std::size_t most);

  // A bad-input failure for the line last returned: "'path':line: message".
  [[noreturn]] void fail(const std::string& message) const;

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::uint64_t line_ = 0;
};

// Any form strtod reads (decimal, hex float, inf, nan), and nothing after it.
bool parsedouble(std::string_view token, double& out);

// An optional sign and decimal digits only, within lo..hi.
bool parseinteger(std::string_view token, std::int64_t lo, std::int64_t hi, std::int64_t& out);

// "found N" for a line of N fields where `wanted` were expected, or "found
// more than wanted" when next() stopped at the first field too many.
std::string foundfields(std::size_t found, std::size_t wanted);

// A token in quotes for an error message, cut short so a huge line stays
// readable, with unprintable bytes shown as '?'.
std::string quoted(std::string_view token);
// A file name in quotes, whole, so that an empty or odd name still shows.
std::string quotedname(std::string_view name);

}  // namespace zembrola::headless
