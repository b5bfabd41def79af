// The scene reader on any bytes: it must reject exactly the inputs whose
// first bad line is found here, on that line, and otherwise give exactly the
// particles read here with std::from_chars instead of strtod.
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "tests/fuzz/fuzzinput.h"
#include "tools/headless/scene.h"

namespace {

using zembrola::fuzz::mismatch;

struct number {
  double value = 0.0;
  bool outofrange = false;  // strtod's ERANGE: the value rounds to 0 or inf
};

// Whether the text from `i` on is digits, an optional point with more
// digits (at least one digit in all), then an optional exponent marked by
// `mark`, with a sign and decimal digits; `i` ends past what was matched.
bool mantissaandexponent(const std::string& t, std::size_t& i, bool hex, char mark) {
  const auto digit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  };
  std::size_t digits = 0;
  while (i < t.size() && digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && std::tolower(static_cast<unsigned char>(t[i])) == mark) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
    if (j > first) i = j;  // a bare "e" or "p" is not part of the number
  }
  return true;
}

bool caseless(const std::string& t, std::size_t i, const char* word) {
  const std::size_t n = std::strlen(word);
  if (t.size() - i < n) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (std::tolower(static_cast<unsigned char>(t[i + k])) != word[k]) return false;
  }
  return true;
}

// The forms strtod reads, checked here by their grammar: a sign, then a
// decimal float, "0x" and a hex float, inf, infinity, nan or nan(chars),
// and nothing after it. The value of a float comes from std::from_chars.
std::optional<number> parse(const std::string& t) {
  std::size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++i;
  number n;
  const double sign = negative ? -1.0 : 1.0;
  if (caseless(t, i, "infinity") && t.size() - i == 8) {
    n.value = sign * std::numeric_limits<double>::infinity();
    return n;
  }
  if (caseless(t, i, "inf") && t.size() - i == 3) {
    n.value = sign * std::numeric_limits<double>::infinity();
    return n;
  }
  if (caseless(t, i, "nan")) {
    std::size_t j = i + 3;
    if (j < t.size() && t[j] == '(') {
      ++j;
      while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_')) ++j;
      if (j == t.size() || t[j] != ')') return std::nullopt;
      ++j;
    }
    if (j != t.size()) return std::nullopt;
    n.value = std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    return n;
  }
  const bool hex = t.size() - i > 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') &&
                   (std::isxdigit(static_cast<unsigned char>(t[i + 2])) || t[i + 2] == '.');
  if (hex) i += 2;
  const std::size_t first = i;
  if (!mantissaandexponent(t, i, hex, hex ? 'p' : 'e') || i != t.size()) return std::nullopt;
  const auto r = std::from_chars(t.data() + first, t.data() + t.size(), n.value,
                                 hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ptr != t.data() + t.size()) mismatch("from_chars stopped short in " + t);
  if (r.ec == std::errc::result_out_of_range) {
    n.outofrange = true;
  } else if (r.ec != std::errc()) {
    mismatch("from_chars refused " + t);
  }
  n.value = std::copysign(n.value, sign);
  return n;
}

bool same(double got, const number& want) {
  if (std::signbit(got) != std::signbit(want.value)) return false;
  if (want.outofrange) return got == 0.0 || std::isinf(got);
  if (std::isnan(want.value)) return std::isnan(got);
  return got == want.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint64_t badline = 0;
  const auto expected = zembrola::fuzz::expectedrows<number, 4>(
      text, badline, [](const std::string& field, std::size_t) { return parse(field); });

  const auto bodies = zembrola::fuzz::readbytes(data, size, badline, zembrola::headless::readscene);
  if (!bodies) return 0;
  if (static_cast<std::size_t>(bodies->size()) != expected.size()) mismatch("particle count");
  for (zembrola::bodyid i = 0; i < bodies->size(); ++i) {
    const zembrola::body& b = (*bodies)[i];
    const std::array<number, 4>& e = expected[static_cast<std::size_t>(i)];
    if (!same(b.mass, e[0]) || !same(b.radius, e[1]) || !same(b.pos.x, e[2]) || !same(b.pos.y, e[3])) {
      mismatch("values of particle " + std::to_string(i));
    }
  }
  return 0;
}
