// The button pictures every toolkit draws from one description.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "toolkit/common/glyph_shapes.h"

namespace velko::toolkit {
namespace {

using dialog::Glyph;

// One glyph and the side its picture must have: 16 for the tick, cross, retry and chevrons, 21 for
// the alignment bars. One number is enough because the test below uses it as the limit in both
// directions.
struct GlyphRow {
  const char* name;
  Glyph glyph;
  int size;
};

class GlyphShapesTest : public ::testing::TestWithParam<GlyphRow> {};

// What a shape covers, strokes with half their width either side.
struct Extent {
  // Starts inside out, so the first Add replaces all four edges whatever its coordinates. Starting
  // from 0 would pull the origin into the extent and hide where the shape really begins.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  void Add(double x, double y, double pad) {
    left = std::min(left, x - pad);
    top = std::min(top, y - pad);
    right = std::max(right, x + pad);
    bottom = std::max(bottom, y + pad);
  }
};

TEST_P(GlyphShapesTest, EveryShapeLiesInsideItsPicture) {
  const GlyphPicture p = GlyphShapes(GetParam().glyph);
  EXPECT_EQ(p.size, GetParam().size);
  // Without this, a picture with no shapes would pass, since the loop below would have nothing to
  // check.
  ASSERT_FALSE(p.shapes.empty());
  for (const GlyphShape& s : p.shapes) {
    Extent e;
    const double pad = s.width / 2;
    for (const GlyphPoint& q : s.points) e.Add(q.x, q.y, pad);
    // Arcs and boxes carry a corner and a size, so adding two opposite corners bounds them. An arc
    // counts with its whole box, including any part its stroke does not reach.
    if (s.kind == GlyphShape::Kind::Arc || s.kind == GlyphShape::Kind::Box) {
      e.Add(s.boxAt.x, s.boxAt.y, pad);
      e.Add(s.boxAt.x + s.boxSize.x, s.boxAt.y + s.boxSize.y, pad);
    }
    EXPECT_GE(e.left, 0);
    EXPECT_GE(e.top, 0);
    EXPECT_LE(e.right, p.size);
    EXPECT_LE(e.bottom, p.size);
  }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphShapesTest,
                         ::testing::Values(GlyphRow{"GreenTick", Glyph::GreenTick, 16},
                                           GlyphRow{"RedCross", Glyph::RedCross, 16},
                                           GlyphRow{"Retry", Glyph::Retry, 16},
                                           GlyphRow{"ChevronsRight", Glyph::ChevronsRight, 16},
                                           GlyphRow{"ChevronsLeft", Glyph::ChevronsLeft, 16},
                                           GlyphRow{"BarsLeft", Glyph::BarsLeft, 21},
                                           GlyphRow{"BarsCenter", Glyph::BarsCenter, 21},
                                           GlyphRow{"BarsRight", Glyph::BarsRight, 21}),
                         [](const ::testing::TestParamInfo<GlyphRow>& info) { return std::string(info.param.name); });

TEST(GlyphShapes, NoneHasNoPicture) { EXPECT_TRUE(GlyphShapes(Glyph::None).shapes.empty()); }

TEST(GlyphShapes, TheBarsAreAlignedAsTheirButtonsAlignText) {
  auto leftEdges = [](Glyph g) {
    std::vector<double> out;
    for (const GlyphShape& s : GlyphShapes(g).shapes) out.push_back(s.boxAt.x);
    return out;
  };
  auto rightEdges = [](Glyph g) {
    std::vector<double> out;
    for (const GlyphShape& s : GlyphShapes(g).shapes) out.push_back(s.boxAt.x + s.boxSize.x);
    return out;
  };
  // There must be exactly four bars. A left edge at 3 and a right edge at 18 are the same margin,
  // because the picture is 21 wide and 21 - 18 = 3.
  EXPECT_EQ(leftEdges(Glyph::BarsLeft), std::vector<double>(4, 3));
  EXPECT_EQ(rightEdges(Glyph::BarsRight), std::vector<double>(4, 18));
  const std::vector<double> l = leftEdges(Glyph::BarsCenter), r = rightEdges(Glyph::BarsCenter);
  // The room left of a centred bar is l, the room right of it 21 - r. The tolerance of 1 admits a
  // bar whose spare width does not halve evenly.
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_NEAR(l[i], 21 - r[i], 1) << "bar " << i;
}

TEST(GlyphShapes, GreyedPixelsAreLightGreyAndFainter) {
  for (GlyphPixel p : {GlyphPixel{0x10, 0x90, 0x20, 255}, GlyphPixel{0xd0, 0x20, 0x20, 255},
                       GlyphPixel{0x20, 0x20, 0x20, 120}, GlyphPixel{255, 255, 255, 255}}) {
    const GlyphPixel g = Greyed(p);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // The grey stays within 128 to 128 + 85 = 213, so white darkens and the near-black sample
    // lightens. Alpha falls to two thirds in whole numbers: 255 gives 170 and 120 gives 80.
    EXPECT_GE(g.r, 128);
    EXPECT_LE(g.r, 128 + 255 / 3);
    EXPECT_EQ(g.a, p.a * 2 / 3);
  }
}

}  // namespace
}  // namespace velko::toolkit
