// The pointer-script reader on any bytes: it must reject exactly the inputs
// whose first bad line is found here, on that line, and otherwise give
// exactly the samples read here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/fuzz/fuzzinput.h"
#include "tools/headless/script.h"

namespace {

using zembrola::fuzz::mismatch;

// An optional sign and decimal digits within lo..hi, read without the
// driver's cap: leading zeros are dropped, and more than 19 digits left is
// out of every range here.
std::optional<std::int64_t> parse(const std::string& token, std::int64_t lo, std::int64_t hi) {
  std::size_t i = 0;
  const bool negative = token[0] == '-';
  if (token[0] == '+' || token[0] == '-') ++i;
  if (i == token.size()) return std::nullopt;
  for (std::size_t j = i; j < token.size(); ++j) {
    if (token[j] < '0' || token[j] > '9') return std::nullopt;
  }
  while (i + 1 < token.size() && token[i] == '0') ++i;
  if (token.size() - i > 19) return std::nullopt;
  const std::uint64_t magnitude = std::stoull(token.substr(i));
  if (magnitude > (std::uint64_t{1} << 32)) return std::nullopt;  // beyond every bound
  const std::int64_t v = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

constexpr std::int64_t lo32 = INT32_MIN;
constexpr std::int64_t hi32 = INT32_MAX;
constexpr std::int64_t bounds[7][2] = {{lo32, hi32}, {lo32, hi32}, {0, 1},         {0, 1},
                                       {0, 1},       {lo32, hi32}, {0, UINT32_MAX}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint64_t badline = 0;
  const auto expected = zembrola::fuzz::expectedrows<std::int64_t, 7>(
      text, badline, [](const std::string& field, std::size_t column) {
        return parse(field, bounds[column][0], bounds[column][1]);
      });

  const auto samples = zembrola::fuzz::readbytes(data, size, badline, zembrola::headless::readscript);
  if (!samples) return 0;
  if (samples->size() != expected.size()) mismatch("sample count");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const zembrola::pointersample& s = (*samples)[i];
    const std::array<std::int64_t, 7> got{s.x, s.y, s.button1, s.button2, s.button3, s.wheel, s.now};
    if (got != expected[i]) mismatch("values of sample " + std::to_string(i));
  }
  return 0;
}
