/*
 * Turns a glyph code into plain shape data in pixel coordinates; nothing is drawn here. The canvas
 * size and smoothing are settled first, because the bar helper lays its boxes out from that size,
 * and the switch then appends the shapes. Greying is separate and works on one pixel at a time.
 */
#include "toolkit/common/glyph_shapes.h"

namespace velko::toolkit {

namespace {

using Kind = GlyphShape::Kind;

GlyphShape Stroke(GlyphColour colour, double width, std::vector<GlyphPoint> points) {
  GlyphShape s;
  s.kind = Kind::Polyline;
  s.colour = colour;
  s.width = width;
  s.points = std::move(points);
  return s;
}

void AddChevrons(GlyphPicture& p, bool right) {
  const GlyphColour blue{0x1f, 0x3f, 0x8f};
  // Each chevron is 4.5 wide and the second starts 5 further on, so the pair spans 3 to 12.5 of
  // the 16 pixels.
  for (double x0 : {3.0, 8.0}) {
    if (right)
      p.shapes.push_back(Stroke(blue, 2.2, {{x0, 3.5}, {x0 + 4.5, 8}, {x0, 12.5}}));
    else
      p.shapes.push_back(Stroke(blue, 2.2, {{x0 + 4.5, 3.5}, {x0, 8}, {x0 + 4.5, 12.5}}));
  }
}

// Four bars, long and short in turn, aligned as the button aligns text
// (0 left, 1 centred, 2 right).
void AddBars(GlyphPicture& p, int align) {
  // At size 21 the bars are 15 and 11 wide with a margin of 3; a short bar starts at 3, 5 or 7 for
  // left, centred and right.
  const int longBar = p.size - 6, shortBar = p.size - 10;
  for (int i = 0; i < 4; ++i) {
    const int w = (i % 2 == 0) ? longBar : shortBar;
    int x = 3;
    if (align == 1) x = (p.size - w) / 2;
    if (align == 2) x = p.size - 3 - w;
    GlyphShape bar;
    bar.kind = Kind::Box;
    bar.colour = {0x20, 0x20, 0x20};
    bar.boxAt = {static_cast<double>(x), 4.0 + i * 4};
    bar.boxSize = {static_cast<double>(w), 2};
    p.shapes.push_back(bar);
  }
}

}  // namespace

GlyphPicture GlyphShapes(dialog::Glyph glyph) {
  using dialog::Glyph;
  GlyphPicture p;
  const bool bars = glyph == Glyph::BarsLeft || glyph == Glyph::BarsCenter || glyph == Glyph::BarsRight;
  p.size = bars ? 21 : 16;
  p.smooth = !bars;
  switch (glyph) {
    case Glyph::GreenTick: p.shapes.push_back(Stroke({0x10, 0x90, 0x20}, 2.6, {{3, 8.5}, {6.5, 12}, {13, 4}})); break;
    case Glyph::RedCross:
      p.shapes.push_back(Stroke({0xd0, 0x20, 0x20}, 2.6, {{4, 4}, {12, 12}}));
      p.shapes.push_back(Stroke({0xd0, 0x20, 0x20}, 2.6, {{12, 4}, {4, 12}}));
      break;
    case Glyph::Retry: {
      const GlyphColour blue{0x20, 0x60, 0xc0};
      GlyphShape arc;
      arc.kind = Kind::Arc;
      arc.colour = blue;
      arc.width = 2.0;
      arc.boxAt = {3, 3};
      arc.boxSize = {10, 10};
      // From twelve o'clock counter-clockwise to three o'clock, which leaves the upper right
      // quarter open; the head sits at the start, (8, 3), and points into the gap.
      arc.startDegrees = 90;
      arc.spanDegrees = 270;
      p.shapes.push_back(arc);
      GlyphShape head;
      head.kind = Kind::Polygon;
      head.colour = blue;
      head.points = {{8, 0.5}, {11.5, 3}, {8, 5.5}};
      p.shapes.push_back(head);
      break;
    }
    case Glyph::ChevronsRight: AddChevrons(p, true); break;
    case Glyph::ChevronsLeft: AddChevrons(p, false); break;
    case Glyph::BarsLeft: AddBars(p, 0); break;
    case Glyph::BarsCenter: AddBars(p, 1); break;
    case Glyph::BarsRight: AddBars(p, 2); break;
    case Glyph::None: p.size = 0; break;
  }
  return p;
}

GlyphPixel Greyed(GlyphPixel p) {
  // The brightness weights 11, 16, 5 (of 32) for red, green and blue.
  const int grey = 128 + (p.r * 11 + p.g * 16 + p.b * 5) / 32 / 3;
  // Black gives 128 and white 128 + 255 / 3 = 213, so the value fits a byte.
  const auto g = static_cast<std::uint8_t>(grey);
  return {g, g, g, static_cast<std::uint8_t>(p.a * 2 / 3)};
}

}  // namespace velko::toolkit
