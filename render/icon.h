// The program's icon: a small picture of the liquid as the window shows it,
// a pool of lit cells under the dark red of the faded background, with a few
// fading drops above. The window shows it and the install ships it, so both
// come from this one drawing.
#pragma once

#include <cstdint>
#include <vector>

namespace zembrola {

// A size x size picture, rows from the top, one word a pixel: 0xAARRGGBB.
// The corners are rounded off and transparent. Integer arithmetic only, so
// every build draws the same pixels.
std::vector<std::uint32_t> drawicon(int size);

// The same drawing for a platform that cuts the icon to a shape of its own
// (a circle, a squircle): fully opaque, the dark red background to the edges,
// and the drawing small enough to lie inside the central circle whose
// diameter is four fifths of the size, which every such shape keeps.
std::vector<std::uint32_t> drawmaskableicon(int size);

}  // namespace zembrola
