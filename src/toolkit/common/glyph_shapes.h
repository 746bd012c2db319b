#pragma once
// The button pictures as shapes every toolkit draws alike: strokes with round
// ends and joins, filled polygons and boxes in a square of `size` pixels,
// coordinates in pixels from its top-left corner (a pixel x covers x .. x+1).
#include <cstdint>
#include <vector>

#include "dialog/form_tree.h"

namespace velko::toolkit {

struct GlyphColour {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct GlyphPoint {
  double x = 0, y = 0;
};

struct GlyphShape {
  enum class Kind {
    Polyline,  // a stroke through `points`
    Arc,       // a stroke along the ellipse in `box`, from `startDegrees` over `spanDegrees`
    Polygon,   // `points` filled
    Box,       // `box` filled
  };
  Kind kind = Kind::Polyline;
  GlyphColour colour;
  double width = 0;  // of a stroke
  std::vector<GlyphPoint> points;
  GlyphPoint boxAt, boxSize;
  // Degrees from three o'clock; positive is counter-clockwise as seen.
  double startDegrees = 0, spanDegrees = 0;
};

struct GlyphPicture {
  int size = 0;
  bool smooth = true;  // drawn with anti-aliasing; the bars are not
  std::vector<GlyphShape> shapes;
};

// No shapes for Glyph::None.
GlyphPicture GlyphShapes(dialog::Glyph glyph);

struct GlyphPixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // not premultiplied
};

// A pixel of the greyed picture a disabled button shows: a light grey of the
// pixel's brightness, fainter.
GlyphPixel Greyed(GlyphPixel p);

}  // namespace velko::toolkit
