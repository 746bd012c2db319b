#pragma once
// A frame drawn as its corners and fills. Many styles draw a panel's frame
// as straight lines along its edges over a fill of one colour: such a frame
// is, at any size, its corners with every edge line and the middle
// stretched. Sampled once at a small size, it is drawn at the real size as
// those pieces, pixel for pixel what the style draws there, far cheaper than
// the style's stroked lines (and each fill under the raster engine's thread
// threshold, see qt_paint_pieces.h).
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>
#include <vector>

namespace velko::qt {

class FramePatch {
 public:
  // draw(painter, rect) draws the frame over rect. The patch has corners of
  // `corner` pixels and is valid only when the sample has that shape: each
  // edge line and the middle one colour along its length, each a colour a
  // fill blends as the style's drawing does.
  static std::optional<FramePatch> Sample(const std::function<void(QPainter&, const QRect&)>& draw, int corner);

  // Draws the frame over rect, the parts within region only; false, drawing
  // nothing, for a rect too small to hold the corners.
  bool Draw(QPainter& painter, const QRegion& region, const QRect& rect) const;

 private:
  struct Fill {
    QPoint at;  // the sample's pixel for an edge line or the middle
    QColor colour;
  };
  QImage sample_;
  int corner_ = 0;
  std::vector<Fill> fills_;  // what is stretched: the edge lines, then the middle
};

}  // namespace velko::qt
