// Line-oriented input files: numbered lines of whitespace-separated tokens,
// with blank lines and '#' comments skipped, and numbers that must fill their
// whole token.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zembrola::headless {

class linereader {
 public:
  // Throws a bad-input failure naming the file when it cannot be opened.
  explicit linereader(const std::string& path);
  ~linereader();
  linereader(const linereader&) = delete;
  linereader& operator=(const linereader&) = delete;

  // The tokens of the next line that holds any; false at the end of the file.
  // A read error is a bad-input failure, not a silent end.
  bool next(std::vector<std::string>& tokens);

  // A bad-input failure for the line last returned: "path:line: message".
  [[noreturn]] void fail(const std::string& message) const;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::uint64_t line_ = 0;
};

// Any form strtod reads (decimal, hex float, inf, nan), and nothing after it.
bool parsedouble(const std::string& token, double& out);

// An optional sign and decimal digits only, within lo..hi.
bool parseinteger(const std::string& token, std::int64_t lo, std::int64_t hi, std::int64_t& out);

// A token cut short for an error message, so a huge line stays readable.
std::string quoted(const std::string& token);

}  // namespace zembrola::headless
