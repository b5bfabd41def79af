/*
 * Checks how parseiconargs reads a command line in three forms: a lone path for an ico file, a
 * size and a path for a png, and --maskable before the size for a maskable png. Sizes must be the
 * whole argument, decimal digits only, from 16 to 1024, and any other shape of line fails with the
 * usage text. Each case goes through parse, and a failure's reason is read from why.
 */
#include "tools/icon/iconargs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrola {
namespace {

// args is taken by value, so putting the program name in front as argv[0] leaves the caller's list
// unchanged, and args.data() stays valid for the whole call.
std::optional<iconrequest> parse(std::vector<const char*> args, std::string& why) {
  args.insert(args.begin(), "zembrola-makeicon");
  return parseiconargs(static_cast<int>(args.size()), args.data(), why);
}

TEST(IconArgs, TheThreeFormsAreRead) {
  std::string why;
  const auto ico = parse({"out.ico"}, why);
  ASSERT_TRUE(ico) << why;
  EXPECT_TRUE(ico->ico);
  EXPECT_EQ(ico->path, "out.ico");

  const auto png = parse({"48", "out.png"}, why);
  ASSERT_TRUE(png) << why;
  EXPECT_FALSE(png->ico);
  EXPECT_FALSE(png->maskable);
  EXPECT_EQ(png->size, 48);
  EXPECT_EQ(png->path, "out.png");

  const auto maskable = parse({"--maskable", "512", "m.png"}, why);
  ASSERT_TRUE(maskable) << why;
  EXPECT_TRUE(maskable->maskable);
  EXPECT_EQ(maskable->size, 512);
  EXPECT_EQ(maskable->path, "m.png");
}

// A size is the whole argument, decimal digits only, within the bounds: a
// number followed by anything, a sign, a space or another base is refused,
// never read up to the first stray character.
TEST(IconArgs, SizeIsWholeDecimalDigitsWithinBounds) {
  struct sizecase {
    const char* text;
    int size;  // 0: refused
  };
  const sizecase cases[] = {
      {"16", 16},     {"1024", 1024}, {"0048", 48},  {"15", 0},     {"1025", 0},  {"0", 0},
      {"20abc", 0},   {"20 ", 0},     {" 20", 0},    {"+20", 0},    {"-20", 0},   {"", 0},
      {"0x20", 0},    {"20.0", 0},    {"abc", 0},    {"99999999999999999999", 0},
  };
  for (const sizecase& c : cases) {
    SCOPED_TRACE(std::string("size '") + c.text + "'");
    // Every size text is tried with and without --maskable, where it moves to the second argument,
    // so both png forms must apply the same rule.
    for (const bool maskable : {false, true}) {
      std::vector<const char*> args{c.text, "out.png"};
      if (maskable) args.insert(args.begin(), "--maskable");
      std::string why;
      const auto request = parse(args, why);
      if (c.size == 0) {
        EXPECT_FALSE(request);
        // The refusal quotes the text exactly as given, so "20 " keeps its trailing space inside
        // the quotes.
        EXPECT_EQ(why, std::string("zembrola-makeicon: size '") + c.text +
                           "' is not a whole number from 16 to 1024");
      } else {
        ASSERT_TRUE(request) << why;
        EXPECT_EQ(request->size, c.size);
        EXPECT_EQ(request->maskable, maskable);
      }
    }
  }
}

TEST(IconArgs, OtherShapesOfCommandLineGiveTheUsage) {
  // An empty line, a third argument after either png form, and an unknown flag where --maskable
  // would stand.
  const std::vector<std::vector<const char*>> lines = {
      {},
      {"48", "out.png", "extra"},
      {"--maskable", "48", "out.png", "extra"},
      {"--other", "48", "out.png"},
  };
  for (const auto& args : lines) {
    std::string why;
    EXPECT_FALSE(parse(args, why)) << args.size() << " arguments";
    // rfind from position 0 can only match at the start, so this checks that why begins with the
    // usage text.
    EXPECT_EQ(why.rfind("usage: zembrola-makeicon", 0), 0u) << why;
  }
}

}  // namespace
}  // namespace zembrola
