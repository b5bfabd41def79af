#include "tools/headless/lines.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/headless/failure.h"

namespace zembrola::headless {

namespace {
bool isseparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

linereader::linereader(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "r");
  if (!file_) throw failure(exitbadinput, path + ": cannot open: " + std::strerror(errno));
}

linereader::~linereader() {
  std::free(buffer_);
  if (file_) std::fclose(file_);
}

bool linereader::next(std::vector<std::string>& tokens) {
  for (;;) {
    errno = 0;
    const ssize_t n = ::getline(&buffer_, &capacity_, file_);
    if (n < 0) {
      // A directory opens fine and only fails here, so a read error must not
      // pass for an empty file.
      if (std::ferror(file_)) {
        throw failure(exitbadinput, path_ + ": cannot read: " + std::strerror(errno ? errno : EIO));
      }
      return false;
    }
    ++line_;
    tokens.clear();
    // The length from getline, not strlen: a NUL byte stays inside its token
    // and so makes it unparsable.
    const char* p = buffer_;
    const char* end = buffer_ + n;
    if (end > p && end[-1] == '\n') --end;
    while (p < end && isseparator(*p)) ++p;
    if (p == end || *p == '#') continue;
    while (p < end) {
      const char* start = p;
      while (p < end && !isseparator(*p)) ++p;
      tokens.emplace_back(start, p);
      while (p < end && isseparator(*p)) ++p;
    }
    return true;
  }
}

void linereader::fail(const std::string& message) const {
  throw failure(exitbadinput, path_ + ":" + std::to_string(line_) + ": " + message);
}

bool parsedouble(const std::string& token, double& out) {
  if (token.empty() || isseparator(token[0])) return false;
  char* end = nullptr;
  // Out-of-range values read as inf or a tiny number (ERANGE); both are
  // numbers the simulation takes as they are.
  out = std::strtod(token.c_str(), &end);
  return end == token.c_str() + token.size();
}

bool parseinteger(const std::string& token, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  // Stop at a cap far above every range asked for, so that a long run of
  // digits never overflows.
  constexpr std::uint64_t cap = 100000000000000000;  // 1e17
  std::uint64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > cap) return false;
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

std::string quoted(const std::string& token) {
  constexpr std::size_t shown = 40;
  std::string s = "'";
  for (std::size_t i = 0; i < token.size() && i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    s += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (token.size() > shown) s += "...";
  return s + "'";
}

}  // namespace zembrola::headless
