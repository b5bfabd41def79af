/*
 * Adds one failure for each table case where toint disagrees, naming input, result and
 * expectation.
 */
#include "math/toint.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tointcases.h"

namespace zembrola {
namespace {

TEST(Toint, TruncatesAndMapsTheUnrepresentableToInt32Min) {
  for (const std::string& wrong : testsupport::tointmismatches()) ADD_FAILURE() << wrong;
}

}  // namespace
}  // namespace zembrola
