#include "tools/headless/lines.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/headless/failure.h"

namespace zembrola::headless {

namespace {
bool isseparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string quotedupto(std::string_view text, std::size_t shown) {
  std::string s = "'";
  for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    s += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (text.size() > shown) s += "...";
  return s + "'";
}

// The next line with its newline, into a buffer that grows as needed: the
// length of what was read, or -1 at the end or on a failure (errno ENOMEM
// when the buffer could not grow). POSIX getline does this, but Windows has
// none. A NUL byte is read like any other.
std::ptrdiff_t readline(char*& buffer, std::size_t& capacity, std::FILE* in) {
  std::size_t n = 0;
  for (;;) {
    const int c = std::getc(in);
    if (c == EOF) {
      if (n == 0 || std::ferror(in)) return -1;
      break;
    }
    if (n + 2 > capacity) {
      const std::size_t grown = capacity < 128 ? 128 : capacity * 2;
      auto* bigger = static_cast<char*>(std::realloc(buffer, grown));
      if (bigger == nullptr) {
        errno = ENOMEM;
        return -1;
      }
      buffer = bigger;
      capacity = grown;
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return static_cast<std::ptrdiff_t>(n);
}
}  // namespace

linereader::linereader(const std::string& path) : name_(path), owned_(true) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw failure(exitbadinput, quotedname(path) + ": cannot open: " + std::strerror(errno));
}

linereader::linereader(std::FILE* in, const std::string& name) : name_(name), file_(in) {}

linereader::~linereader() {
  std::free(buffer_);
  if (owned_ && file_) std::fclose(file_);
}

bool linereader::next(std::vector<std::string_view>& tokens, std::size_t most) {
  for (;;) {
    errno = 0;
    const std::ptrdiff_t n = readline(buffer_, capacity_, file_);
    if (n < 0) {
      // Only the end-of-file flag means the end: running out of memory sets
      // neither flag, and a directory opens fine and only fails here.
      if (std::feof(file_) && !std::ferror(file_)) return false;
      const int error = errno ? errno : EIO;
      const std::string where = quotedname(name_) + ":" + std::to_string(line_ + 1);
      if (error == ENOMEM) throw failure(exitbadinput, where + ": out of memory reading the line");
      throw failure(exitbadinput, where + ": cannot read: " + std::strerror(error));
    }
    ++line_;
    tokens.clear();
    // The length read, not strlen: a NUL byte stays inside its token
    // and so makes it unparsable.
    const char* p = buffer_;
    const char* end = buffer_ + n;
    if (end > p && end[-1] == '\n') --end;
    while (p < end && isseparator(*p)) ++p;
    if (p == end || *p == '#') continue;
    while (p < end && tokens.size() < most) {
      const char* start = p;
      while (p < end && !isseparator(*p)) ++p;
      tokens.emplace_back(start, static_cast<std::size_t>(p - start));
      while (p < end && isseparator(*p)) ++p;
    }
    return true;
  }
}

void linereader::fail(const std::string& message) const {
  throw failure(exitbadinput, quotedname(name_) + ":" + std::to_string(line_) + ": " + message);
}

bool parsedouble(std::string_view token, double& out) {
  if (token.empty() || isseparator(token[0])) return false;
  // strtod needs the terminating NUL that a token inside its line lacks.
  const std::string text(token);
  char* end = nullptr;
  // Out-of-range values read as inf or a tiny number (ERANGE); both are
  // numbers the simulation takes as they are.
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

bool parseinteger(std::string_view token, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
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

std::string foundfields(std::size_t found, std::size_t wanted) {
  return found > wanted ? "found more than " + std::to_string(wanted) : "found " + std::to_string(found);
}

std::string quoted(std::string_view token) { return quotedupto(token, 40); }

std::string quotedname(std::string_view name) { return quotedupto(name, name.size()); }

}  // namespace zembrola::headless
