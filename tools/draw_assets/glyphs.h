#pragma once

#include <vector>

namespace art {

// Glyphs are drawn on a grid of design units: capitals and ascenders from y = 0 to the
// baseline at y = 10, small letters from y = 3, descenders down to y = 13. Every glyph's
// strokes reach from x = 0 to x = width, so a glyph's ink is exactly as wide as its frame.
struct StrokePoint
{
    double x;
    double y;
};

// A polyline; a single point is a dot.
using Stroke = std::vector<StrokePoint>;

struct Glyph
{
    char character;
    double width;
    std::vector<Stroke> strokes; // empty for the space
};

// The glyph of a character, or nullptr for a character the alphabet lacks.
const Glyph* findGlyph(char character);

} // namespace art
