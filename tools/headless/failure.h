// Why a run stops early: the message for stderr and the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace zembrola::headless {

inline constexpr int exitbadinput = 2;   // bad command line or input file
inline constexpr int exitwritefailed = 1;  // a dump or picture could not be written

class failure : public std::runtime_error {
 public:
  failure(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace zembrola::headless
