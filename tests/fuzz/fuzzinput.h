// What the fuzz targets share: a reading of line files made here, by other
// means than the driver's, and a way to run one of the driver's readers on
// bytes in memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tools/headless/failure.h"
#include "tools/headless/lines.h"

namespace zembrola::fuzz {

// A line that holds fields, with its number in the file (from 1).
struct fieldline {
  std::uint64_t number;
  std::vector<std::string> fields;
};

// Lines end at '\n'; fields are parted by space, tab, CR, VT and FF; a line
// with no field, or whose first field starts with '#', is left out.
inline std::vector<fieldline> fieldlines(const std::string& text) {
  std::vector<fieldline> lines;
  std::uint64_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++number;
    fieldline l{number, {}};
    std::string field;
    for (std::size_t i = start; i <= end; ++i) {
      const char c = i < end ? text[i] : ' ';
      if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
        if (!field.empty()) l.fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    if (!l.fields.empty() && l.fields[0][0] != '#') lines.push_back(l);
    start = end + 1;
  }
  return lines;
}

// The rows an input should give: every line that holds fields must hold `n`,
// each read by parse(field, column) into a value. At the first line that
// does not, stops with its number in `badline`; else `badline` is 0.
template <typename value, std::size_t n, typename parser>
std::vector<std::array<value, n>> expectedrows(const std::string& text, std::uint64_t& badline,
                                               parser parse) {
  std::vector<std::array<value, n>> rows;
  badline = 0;
  for (const fieldline& l : fieldlines(text)) {
    std::array<value, n> row{};
    bool good = l.fields.size() == n;
    for (std::size_t i = 0; good && i < n; ++i) {
      const std::optional<value> v = parse(l.fields[i], i);
      good = v.has_value();
      if (good) row[i] = *v;
    }
    if (!good) {
      badline = l.number;
      break;
    }
    rows.push_back(row);
  }
  return rows;
}

[[noreturn]] inline void mismatch(const std::string& what) {
  std::fprintf(stderr, "reader and expectation differ: %s\n", what.c_str());
  std::abort();
}

// Runs `read` on a linereader over the bytes, named "input". Returns its
// result, or nothing when it rejects the input, which must then be as bad
// input on line `badline` (0: the input must be accepted).
template <typename reader>
auto readbytes(const std::uint8_t* data, std::size_t size, std::uint64_t badline, reader read)
    -> std::optional<decltype(read(std::declval<headless::linereader&>()))> {
  std::vector<char> bytes(data, data + size);
  std::FILE* in = ::fmemopen(bytes.data(), bytes.size(), "r");
  if (!in) mismatch("fmemopen failed");
  std::optional<decltype(read(std::declval<headless::linereader&>()))> result;
  try {
    headless::linereader lines(in, "input");
    result.emplace(read(lines));
  } catch (const headless::failure& f) {
    std::fclose(in);
    const std::string prefix = "'input':" + std::to_string(badline) + ": ";
    if (badline == 0) mismatch(std::string("rejected a good input: ") + f.what());
    if (f.status() != headless::exitbadinput) mismatch("exit status " + std::to_string(f.status()));
    if (std::string(f.what()).rfind(prefix, 0) != 0) {
      mismatch("expected a message starting " + prefix + ", got " + f.what());
    }
    return std::nullopt;
  }
  std::fclose(in);
  if (badline != 0) mismatch("accepted an input bad on line " + std::to_string(badline));
  return result;
}

}  // namespace zembrola::fuzz
