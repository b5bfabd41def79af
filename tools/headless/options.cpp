/*
 * Turns the command line into an options value: each argument must be a known option, the value
 * after it is taken as given or parsed and range-checked, and any problem becomes a bad-input
 * failure through bad(). Options may come in any order and a repeated one keeps its last value.
 * --help only sets a flag and parsing goes on, so a bad argument beside it still fails. Two flags
 * record whether --frames and --seed were given, so that the pairs that exclude each other are
 * refused once all arguments are read.
 */
#include "tools/headless/options.h"

#include <string_view>

#include "tools/headless/failure.h"
#include "tools/headless/lines.h"

namespace zembrola::headless {

// The text main prints for --help and that every bad-input message points to; main adds a line
// naming the lane width this build and processor use.
const char* const usage =
    "usage: zembrola-headless [options]\n"
    "Runs the simulation and drawing of Zembrola frame by frame without a window.\n"
    "\n"
    "  --scene FILE    particles, one a line: mass radius x y (any strtod form);\n"
    "                  default: the 8000-particle start-up scene\n"
    "  --seed N        seed of the start-up scene, 0..4294967295 (default 1)\n"
    "  --pointer FILE  one frame a line: x y left right middle wheel ms\n"
    "  --frames N      without --pointer: N idle frames, pointer at (0, 0) and no\n"
    "                  buttons, clock 0, 16, 33, 50, ... (default 600)\n"
    "  --dump FILE     final state (default: standard output): anchor X Y,\n"
    "                  pullstrength P, body PX PY VX VY per particle, cell C R N\n"
    "                  per cell counted in the last frame; numbers in %a\n"
    "  --png FILE      the final picture, 512 x 512 RGB\n"
    "  --lanes N       the widest lanes the particle update may step its walks in:\n"
    "                  8 (AVX-512), 4 (AVX2) or 0 (pairs only); it takes the widest\n"
    "                  of these up to N that the processor runs (default 8). Every\n"
    "                  width gives the same results\n"
    "  --help          this text\n"
    "\n"
    "In input files blank lines and lines starting with # are skipped.\n"
    "A file output is replaced only when the run succeeds; --dump and --png must\n"
    "name different files.\n"
    "Exit status: 0 done, 1 an output could not be written, 2 bad input or an\n"
    "input that could not be read in full.\n";

namespace {
// Every command-line failure goes through here, so each message ends with the pointer to --help
// and carries the bad-input status.
[[noreturn]] void bad(const std::string& message) {
  throw failure(exitbadinput, message + " (see --help)");
}
}  // namespace

options parseoptions(int argc, const char* const* argv) {
  options o;
  // Kept apart from the values, since the defaults 600 and 1 cannot tell whether the option was
  // written out.
  bool framesgiven = false;
  bool seedgiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    const bool known = arg == "--scene" || arg == "--seed" || arg == "--pointer" ||
                       arg == "--frames" || arg == "--dump" || arg == "--png" || arg == "--lanes";
    if (!known) bad("unknown option '" + std::string(arg) + "'");
    // An option given as the last argument has no value; without this check argv[++i] would read
    // argv[argc].
    if (i + 1 >= argc) bad("option " + std::string(arg) + " needs a value");
    // The next argument is taken whatever it looks like, so "--dump --png" writes to a file named
    // "--png".
    const std::string value = argv[++i];
    if (arg == "--scene") {
      o.scene = value;
    } else if (arg == "--pointer") {
      o.pointer = value;
    } else if (arg == "--dump") {
      o.dump = value;
    } else if (arg == "--png") {
      o.png = value;
    } else if (arg == "--lanes") {
      // Only the three exact strings pass, so "08" or " 4" fail; that leaves a single digit, and
      // value[0] - '0' gives 0, 4 or 8.
      if (value != "0" && value != "4" && value != "8") bad("bad value " + quoted(value) + " for --lanes: expected 0, 4 or 8");
      o.lanes = value[0] - '0';
    } else {
      // What remains is --seed or --frames, both whole decimal numbers: the seed may use the full
      // unsigned 32-bit range, the frame count stops at 2147483647.
      const bool seed = arg == "--seed";
      std::int64_t n = 0;
      if (!parseinteger(value, 0, seed ? INT64_C(4294967295) : INT64_C(2147483647), n)) {
        bad("bad value " + quoted(value) + " for " + std::string(arg) +
            (seed ? ": expected 0..4294967295" : ": expected 0..2147483647"));
      }
      if (seed) {
        // The range check keeps the cast exact: 4294967295 becomes the largest uint32_t.
        o.seed = static_cast<std::uint32_t>(n);
        seedgiven = true;
      } else {
        o.frames = n;
        framesgiven = true;
      }
    }
  }
  // An option that would be ignored is more likely a mistake than a wish.
  if (framesgiven && o.pointer) bad("--frames cannot be used with --pointer");
  // Checked after the loop, so "--scene f --seed 3" and "--seed 3 --scene f" both fail.
  if (seedgiven && o.scene) bad("--seed cannot be used with --scene");
  return o;
}

}  // namespace zembrola::headless
