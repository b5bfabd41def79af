// The driver as other tools see it: its input formats, its exact dump and
// picture, and its exit statuses and messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/colours.h"

namespace {

namespace fs = std::filesystem;

struct outcome {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string repeat(const std::string& piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

std::size_t countprefix(const std::string& text, const std::string& prefix) {
  std::size_t n = 0;
  for (const std::string& l : lines(text)) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// The sanitizer build of this test runs the sanitizer build of the driver.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// What a run may use; 0 is no limit.
struct limits {
  std::string stdoutpath;  // empty: a file that is read back into `out`
  int memorymb = 0;
  int filesizekb = 0;
};
limits stdoutto(const std::string& path) {
  limits l;
  l.stdoutpath = path;
  return l;
}
limits memoryof(int mb) {
  limits l;
  l.memorymb = mb;
  return l;
}
// Whether a process under an address-space limit of MB is refused a mapping
// four times as large. Under qemu's user mode, for one, setrlimit(RLIMIT_AS)
// succeeds and limits nothing, and a reader that should run out of memory
// reads /dev/zero until the machine's memory is gone. The sanitizer builds
// take their limit as an allocator option instead, which holds everywhere.
bool memorylimitholds(int mb) {
  if (sanitized) return true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlim_t bytes = static_cast<rlim_t>(mb) << 20;
    const rlimit r{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(2);
    void* p = ::mmap(nullptr, bytes * 4, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ::_exit(p == MAP_FAILED ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
limits filesizeof(int kb) {
  limits l;
  l.filesizekb = kb;
  return l;
}

class headless : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "headless-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name, const std::string& content) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the driver in the temporary folder, so messages name files as given.
  outcome run(const std::vector<std::string>& args, const limits& l = {}) {
    std::vector<std::string> argv{ZEMBROLA_HEADLESS};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const std::string out = l.stdoutpath.empty() ? path(".stdout") : l.stdoutpath;
    const std::string err = path(".stderr");
    // Everything the child needs is made before the fork.
    std::string asanoptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    asanoptions += ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(l.memorymb);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::chdir(dir_.c_str()) != 0) {
        ::_exit(126);
      }
      if (l.memorymb > 0) {
        if (sanitized) {
          // The sanitizer's shadow memory needs terabytes of address space,
          // so it takes its limit as an option instead.
          ::setenv("ASAN_OPTIONS", asanoptions.c_str(), 1);
        } else {
          const rlim_t bytes = static_cast<rlim_t>(l.memorymb) << 20;
          const rlimit r{bytes, bytes};
          if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(126);
        }
      }
      if (l.filesizekb > 0) {
        // A file grown past the limit fails with EFBIG, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = static_cast<rlim_t>(l.filesizekb) << 10;
        const rlimit r{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(126);
      }
      ::execv(cargv[0], cargv.data());
      ::_exit(127);
    }
    outcome r;
    if (pid < 0) {
      ADD_FAILURE() << "cannot fork: " << std::strerror(errno);
      return r;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (l.stdoutpath.empty()) r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  fs::path dir_;
};

// One particle of mass 1 falling from rest for one frame: gravity (0, 1),
// the move, then the damping by 0.98f, and one count in its cell (40, 40).
// The comment, blank line, hex float and CRLF ending are all accepted.
TEST_F(headless, OneFallingParticleGivesTheExactDump) {
  file("fall.txt", "  # a comment\n\n0x1p+0\t1 100 100\r\n");
  const outcome r = run({"--scene", "fall.txt", "--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "anchor 0x0p+0 0x0p+0\n"
            "pullstrength 0x1.d4cp+14\n"
            "body 0x1.9p+6 0x1.94p+6 0x0p+0 0x1.f5c29p-1\n"
            "cell 40 40 1\n");
}

// Which NaN an operation passes on differs between compilers, so the dump
// prints every NaN alike.
TEST_F(headless, NanPrintsWithoutItsSign) {
  file("nan.txt", "1 1 -nan 5\n1 1 nan -0\n");
  const outcome r = run({"--scene", "nan.txt", "--frames", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out).at(2), "body nan 0x1.4p+2 0x0p+0 0x0p+0");
  EXPECT_EQ(lines(r.out).at(3), "body nan -0x0p+0 0x0p+0 0x0p+0");
}

// Mass 6 hits the floor in its first frame: k = 0.9f / 2, the velocity is
// reversed, weakened and damped, y is held at 320, and the row is capped.
TEST_F(headless, FloorBounceIsExact) {
  file("floor.txt", "6 1 100 319.5\n");
  const outcome r = run({"--scene", "floor.txt", "--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out).at(2), "body 0x1.9p+6 0x1.4p+8 0x0p+0 -0x1.c39580d0e56p-2");
  EXPECT_EQ(lines(r.out).at(3), "cell 40 127 1");
}

// Left press on pixel (80, 96), whose cell corner is (50, 60); one held frame
// pulls the particle at (50, 50) and drags the anchor toward it; then the
// button is let go with a middle click, which flips the pull to a push.
// Expected values follow the pull formula step by step in double precision.
TEST_F(headless, PressHoldAndMiddleClickFollowThePointerScript) {
  file("one.txt", "10 1 50 50\n");
  file("drag.txt",
       "# x y left right middle wheel ms\n"
       "80 96 1 0 0 0 0\n"
       "80 96 1 0 0 0 16\n"
       "80 96 0 0 1 0 33\n");
  const std::string picture = path("drag.png");
  const outcome r = run({"--scene", "one.txt", "--pointer", "drag.txt", "--png", picture});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> l = lines(r.out);
  ASSERT_EQ(l.size(), 4u) << r.out;
  EXPECT_EQ(l[0], "anchor 0x1.9p+5 0x1.dfccd12adbbedp+5");
  EXPECT_EQ(l[1], "pullstrength -0x1.d4cp+14");
  EXPECT_EQ(l[2], "body 0x1.9p+5 0x1.92dc6d2349f5ap+7 0x0p+0 0x1.27c91d969bd3cp+6");
  EXPECT_EQ(l[3], "cell 20 80 1");

  // The picture: 512 x 512 RGB, the push marker above and below the
  // pointer, the particle's cell, and the overlay's dark red elsewhere.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.c_str())) << image.message;
  EXPECT_EQ(image.width, 512u);
  EXPECT_EQ(image.height, 512u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) << image.message;
  const auto at = [&px](int x, int y) {
    const unsigned char* p = &px[static_cast<std::size_t>((y * 512 + x) * 3)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  using zembrola::densitycolour, zembrola::markercolour;
  const auto bytes = [](zembrola::rgb c) { return std::vector<int>{c.r, c.g, c.b}; };
  EXPECT_EQ(at(80, 94), bytes(markercolour));
  EXPECT_EQ(at(80, 98), bytes(markercolour));
  EXPECT_NE(at(78, 96), bytes(markercolour));
  EXPECT_EQ(at(80, 320), bytes(densitycolour(1)));  // cell (20, 80), count 1
  EXPECT_EQ(at(83, 323), bytes(densitycolour(1)));
  // Elsewhere only the overlays over black: dark red, however the canvas
  // rounds its blends.
  const std::vector<int> background = at(500, 10);
  EXPECT_GT(background[0], 0);
  EXPECT_LE(background[0], zembrola::fadecolour.r);
  EXPECT_EQ(background[1], zembrola::fadecolour.g);
  EXPECT_EQ(background[2], zembrola::fadecolour.b);
}

// Cells are listed column-major with their counts; a particle beyond the
// left wall (raw column -1) is filed but not counted.
TEST_F(headless, CellsAreListedColumnMajorAndOnlyInsideTheGrid) {
  file("cells.txt",
       "1 0.01 200 10\n"
       "1 0.01 100 100\n"
       "1 0.01 -3 100\n"
       "1 0.01 101 101\n"
       "1 0.01 5 300\n");
  const outcome r = run({"--scene", "cells.txt", "--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> l = lines(r.out);
  ASSERT_EQ(l.size(), 2u + 5u + 3u) << r.out;
  EXPECT_EQ(l[7], "cell 2 120 1");
  EXPECT_EQ(l[8], "cell 40 40 2");
  EXPECT_EQ(l[9], "cell 80 4 1");
}

// Without a scene: the 8000-particle start-up world from the seed. With no
// frame run nothing has moved or been counted.
TEST_F(headless, StartupSceneComesFromTheSeed) {
  const outcome a = run({"--frames", "0"});
  const outcome b = run({"--frames", "0", "--seed", "1"});
  const outcome c = run({"--frames", "0", "--seed", "2"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(countprefix(a.out, "body "), 8000u);
  EXPECT_EQ(countprefix(a.out, "cell "), 0u);
  EXPECT_EQ(lines(a.out).at(0), "anchor 0x0p+0 0x0p+0");
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);

  // An empty script is a run of no frames too.
  file("empty.txt", "");
  const outcome e = run({"--pointer", "empty.txt"});
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out, a.out);
}

// Inputs that are valid but hostile run to the end: NaN, infinities, huge
// and tiny values, zero and negative masses, coinciding particles, pointer
// positions and wheel at the ends of the 32-bit range, a clock that wraps.
// The sanitizer build turns any undefined behaviour here into a failure.
TEST_F(headless, HostileValuesRunWithoutCrashing) {
  file("wild.txt",
       "nan 1 10 10\n"
       "1 nan 10 10\n"
       "1 1 nan -nan\n"
       "inf 1 20 20\n"
       "1 inf 20 20\n"
       "1 1 inf -inf\n"
       "1e308 1e308 1e308 -1e308\n"
       "1e999 1 30 30\n"
       "0 0 40 40\n"
       "0 1 40 40\n"
       "-5 2 40 40\n"
       "0x1p-1074 0x1p-1074 50 50\n"
       "3 2 60 60\n"
       "3 2 60 60\n"
       "3 2 60 61\n"
       "5 3 2147483648 -2147483649\n");
  file("wild.pointer",
       "-2147483648 2147483647 1 1 1 -2147483648 4294967295\n"
       "2147483647 -2147483648 1 0 0 2147483647 0\n"
       "2147483647 -2147483648 0 1 0 0 4294967000\n"
       "-7 -5 1 0 1 0 100\n"
       "-7 -5 1 0 0 0 200\n"
       "100 100 0 0 0 0 300\n");
  const outcome r = run({"--scene", "wild.txt", "--pointer", "wild.pointer", "--png", "wild.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(countprefix(r.out, "body "), 16u);
  EXPECT_TRUE(fs::exists(path("wild.png")));
}

// Lines far longer than any buffer: padding is skipped, and an overlong
// token is reported cut short.
TEST_F(headless, VeryLongLinesAreReadWhole) {
  file("long.txt", std::string(1 << 20, ' ') + "1 1 100 100\n" + std::string(1 << 20, '7') + "x 1 1 1\n");
  const outcome r = run({"--scene", "long.txt", "--frames", "0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'long.txt':2: bad number '7777"), std::string::npos) << r.err.substr(0, 200);
  EXPECT_LT(r.err.size(), 200u);
}

struct badinput {
  const char* name;
  std::optional<std::string> scene;    // file content, if the case has the file
  std::optional<std::string> pointer;  // likewise
  std::vector<std::string> args;
  const char* message;  // expected in stderr
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const badinput& c, std::ostream* os) { *os << c.name; }

class headlessbadinput : public headless, public ::testing::WithParamInterface<badinput> {};

TEST_P(headlessbadinput, ExitsWithStatus2AndSaysWhere) {
  const badinput& c = GetParam();
  if (c.scene) file("s.txt", *c.scene);
  if (c.pointer) file("p.txt", *c.pointer);
  fs::create_directory(path("adir"));
  const outcome r = run(c.args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zembrola-headless: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

const std::vector<std::string> withscene{"--scene", "s.txt", "--frames", "0"};
const std::vector<std::string> withpointer{"--scene", "s.txt", "--pointer", "p.txt"};

INSTANTIATE_TEST_SUITE_P(
    cases, headlessbadinput,
    ::testing::Values(
        badinput{"missingscene", std::nullopt, std::nullopt, {"--scene", "none.txt"}, "'none.txt': cannot open"},
        badinput{"missingpointer", "", std::nullopt, withpointer, "'p.txt': cannot open"},
        badinput{"emptyname", std::nullopt, std::nullopt, {"--scene", ""}, "zembrola-headless: '': cannot open"},
        badinput{"scenedirectory", std::nullopt, std::nullopt, {"--scene", "adir"}, "'adir':1: cannot read: Is a directory"},
        badinput{"toofewnumbers", "1 2 3\n", std::nullopt, withscene,
                 "'s.txt':1: expected 4 numbers: mass radius x y; found 3"},
        badinput{"toomanynumbers", "1 2 3 4\n1 2 3 4 5\n", std::nullopt, withscene,
                 "'s.txt':2: expected 4 numbers: mass radius x y; found more than 4"},
        badinput{"numberwithtail", "# c\n\n1.5x 1 1 1\n", std::nullopt, withscene,
                 "'s.txt':3: bad number '1.5x' for mass"},
        badinput{"notanumber", "1 1 1 y\n", std::nullopt, withscene, "'s.txt':1: bad number 'y' for y"},
        badinput{"nulinnumber", std::string("1 1 1 2\0" "5\n", 10), std::nullopt, withscene,
                 "'s.txt':1: bad number"},
        badinput{"badflag", "", "0 0 2 0 0 0 0\n", withpointer, "'p.txt':1: bad value '2' for left"},
        badinput{"toofewintegers", "", "0 0 0 0 0 0 0\n0 0 0 0 0 0\n", withpointer,
                 "'p.txt':2: expected 7 integers: x y left right middle wheel ms; found 6"},
        badinput{"xoutofrange", "", "2147483648 0 0 0 0 0 0\n", withpointer,
                 "'p.txt':1: bad value '2147483648' for x"},
        badinput{"wheeloutofrange", "", "0 0 0 0 0 -2147483649 0\n", withpointer,
                 "'p.txt':1: bad value '-2147483649' for wheel"},
        badinput{"negativeclock", "", "0 0 0 0 0 0 -1\n", withpointer, "'p.txt':1: bad value '-1' for ms"},
        badinput{"clockoutofrange", "", "0 0 0 0 0 0 4294967296\n", withpointer,
                 "'p.txt':1: bad value '4294967296' for ms"},
        badinput{"fractioninscript", "", "0 0 0 0 0 0 1.0\n", withpointer, "'p.txt':1: bad value '1.0'"},
        badinput{"hugedigitrun", "", "99999999999999999999999999999 0 0 0 0 0 0\n", withpointer,
                 "'p.txt':1: bad value"},
        badinput{"unknownoption", std::nullopt, std::nullopt, {"--frame", "3"}, "unknown option '--frame'"},
        badinput{"strayargument", std::nullopt, std::nullopt, {"scene.txt"}, "unknown option 'scene.txt'"},
        badinput{"missingvalue", std::nullopt, std::nullopt, {"--frames", "1", "--scene"},
                 "option --scene needs a value"},
        badinput{"negativeframes", std::nullopt, std::nullopt, {"--frames", "-1"}, "bad value '-1' for --frames"},
        badinput{"badseed", std::nullopt, std::nullopt, {"--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        badinput{"badlanes", std::nullopt, std::nullopt, {"--lanes", "2"}, "bad value '2' for --lanes: expected 0, 4 or 8"},
        badinput{"lanesnotanumber", std::nullopt, std::nullopt, {"--lanes", "8x"}, "bad value '8x' for --lanes"},
        badinput{"framesandpointer", "", "", {"--pointer", "p.txt", "--frames", "3"},
                 "--frames cannot be used with --pointer"}),
    [](const ::testing::TestParamInfo<badinput>& i) { return std::string(i.param.name); });

// Write failures exit with status 1. The outputs are opened before the run,
// so a bad path fails before any frame is spent.
TEST_F(headless, WriteFailuresExitWithStatus1) {
  file("one.txt", "1 1 100 100\n");
  const std::vector<std::string> one{"--scene", "one.txt", "--frames", "1"};
  struct writecase {
    std::vector<std::string> args;
    const char* message;
  };
  const auto with = [&one](std::vector<std::string> extra) {
    extra.insert(extra.begin(), one.begin(), one.end());
    return extra;
  };
  const writecase cases[] = {
      {with({"--dump", "/dev/full"}), "'/dev/full': cannot write: No space left on device"},
      // Large enough to fail while writing, not only at the final flush.
      {{"--frames", "0", "--dump", "/dev/full"}, "'/dev/full': cannot write: No space left on device"},
      {with({"--dump", "nodir/dump.txt"}), "'nodir/dump.txt': cannot write: No such file"},
      {with({"--png", "nodir/picture.png"}), "'nodir/picture.png': cannot write: No such file"},
      {with({"--dump", "d.txt", "--png", "/dev/full"}), "'/dev/full': cannot write"},
  };
  for (const writecase& c : cases) {
    const outcome r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(headless, HelpPrintsUsage) {
  const outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: zembrola-headless", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");

  // Help that cannot be shown is a write failure, and says so.
  const outcome full = run({"--help"}, stdoutto("/dev/full"));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "zembrola-headless: standard output: cannot write: No space left on device\n");
}

// A failed run leaves every file it was to write as it was, and no
// temporary file behind: each output is renamed into place only once both
// are complete. A file-size limit stands in for a full disk.
TEST_F(headless, FailedRunLeavesExistingFilesAsTheyWere) {
  struct failcase {
    std::vector<std::string> args;
    limits limit;
  };
  const failcase cases[] = {
      {{"--dump", "d.txt", "--png", "nodir/p.png"}, {}},
      {{"--dump", "/dev/full", "--png", "p.png"}, {}},
      {{"--dump", "d.txt", "--png", "/dev/full"}, {}},
      {{"--dump", "d.txt", "--png", "p.png"}, filesizeof(64)},  // the dump is about 600 kB
  };
  for (const failcase& c : cases) {
    const std::string dump = file("d.txt", "old dump\n");
    const std::string picture = file("p.png", "old picture\n");
    std::vector<std::string> args{"--frames", "0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const outcome r = run(args, c.limit);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    // Compared as a whole so that a failure does not print a whole dump.
    EXPECT_TRUE(slurp(dump) == "old dump\n") << c.args[1] << " " << r.err;
    EXPECT_TRUE(slurp(picture) == "old picture\n") << c.args[3] << " " << r.err;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".stderr", ".stdout", "d.txt", "p.png"}));
  }
}

// A run that succeeds replaces the file's content but keeps its permissions,
// and writes through a symbolic link instead of replacing the link.
TEST_F(headless, OutputReplacesTheFileBehindItsName) {
  const std::string dump = file("d.txt", "old dump\n");
  fs::permissions(dump, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("d.txt", path("link"));
  file("one.txt", "1 1 100 100\n");
  const outcome r = run({"--scene", "one.txt", "--frames", "0", "--dump", "link"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_EQ(slurp(dump).rfind("anchor ", 0), 0u);
  EXPECT_EQ(fs::status(dump).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Two names for one file would have the picture overwrite the dump or the
// other way round; standard output is such a file too. Nothing is written.
TEST_F(headless, DumpAndPictureInOneFileAreRefused) {
  file("one.txt", "1 1 100 100\n");
  fs::create_directory(path("sub"));
  const std::string existing = file("real.txt", "kept\n");
  fs::create_symlink("real.txt", path("link"));
  const std::vector<std::string> cases[] = {
      {"--dump", "out.x", "--png", "./out.x"},
      {"--dump", "sub/../out.x", "--png", "out.x"},
      {"--dump", "link", "--png", "real.txt"},
      {"--png", "/dev/stdout"},
  };
  for (const std::vector<std::string>& c : cases) {
    std::vector<std::string> args{"--scene", "one.txt", "--frames", "1"};
    args.insert(args.end(), c.begin(), c.end());
    const outcome r = run(args);
    EXPECT_EQ(r.status, 2) << c[1] << " " << r.err;
    EXPECT_EQ(r.err, "zembrola-headless: --dump and --png name the same file (see --help)\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(path("out.x")));
    EXPECT_EQ(slurp(existing), "kept\n");
  }
}

// Under a memory limit: a line that never ends fails naming the file instead
// of passing for the end of the input, and a line of millions of fields
// stops at the first field too many instead of splitting them all first.
TEST_F(headless, MemoryLimitedReadsFailNamingTheFile) {
  if (!memorylimitholds(48)) GTEST_SKIP() << "a memory limit (RLIMIT_AS) does not hold here, as under qemu";
  file("fields.txt", repeat("1 ", 2000000) + "\n");
  file("one.txt", "1 1 100 100\n");
  struct oomcase {
    std::vector<std::string> args;
    const char* message;
  };
  const oomcase cases[] = {
      {{"--scene", "/dev/zero"}, "zembrola-headless: '/dev/zero':1: out of memory reading the line\n"},
      {{"--scene", "one.txt", "--pointer", "/dev/zero"},
       "zembrola-headless: '/dev/zero':1: out of memory reading the line\n"},
      {{"--scene", "fields.txt"},
       "zembrola-headless: 'fields.txt':1: expected 4 numbers: mass radius x y; found more than 4\n"},
      {{"--scene", "one.txt", "--pointer", "fields.txt"},
       "zembrola-headless: 'fields.txt':1: expected 7 integers: x y left right middle wheel ms; "
       "found more than 7\n"},
  };
  for (const oomcase& c : cases) {
    const outcome r = run(c.args, memoryof(48));
    EXPECT_EQ(r.status, 2) << r.err;
    // The sanitizer's allocator warns first about the allocation it refused.
    const std::string message = c.message;
    EXPECT_TRUE(r.err.size() >= message.size() &&
                r.err.compare(r.err.size() - message.size(), message.size(), message) == 0)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Running out of memory while filling the world names the file too. The
// sanitizer's allocator aborts instead of throwing, so this runs only in the
// other builds.
TEST_F(headless, OutOfMemoryWhileReadingNamesTheFile) {
  if (sanitized) GTEST_SKIP() << "the sanitizer's operator new aborts when memory runs out";
  if (!memorylimitholds(48)) GTEST_SKIP() << "a memory limit (RLIMIT_AS) does not hold here, as under qemu";
  file("many.txt", repeat("1 1 1 1\n", 600000));  // 600000 particles need about 75 MB
  const outcome r = run({"--scene", "many.txt", "--frames", "0"}, memoryof(48));
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.rfind("zembrola-headless: 'many.txt':", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(": out of memory\n"), std::string::npos) << r.err;
}

}  // namespace
