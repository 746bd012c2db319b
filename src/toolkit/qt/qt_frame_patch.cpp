#include "toolkit/qt/qt_frame_patch.h"

#include "toolkit/qt/qt_paint_pieces.h"

namespace velko::qt {

namespace {

// Large enough that the style draws its usual frame, small enough to be cheap.
constexpr int kSampleMiddle = 8;

}  // namespace

std::optional<FramePatch> FramePatch::Sample(const std::function<void(QPainter&, const QRect&)>& draw,
                                             int corner) {
  const int size = 2 * corner + kSampleMiddle;
  FramePatch patch;
  patch.corner_ = corner;
  patch.sample_ = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
  patch.sample_.fill(Qt::transparent);
  {
    QPainter p(&patch.sample_);
    draw(p, patch.sample_.rect());
  }
  const QImage& s = patch.sample_;
  const int far = size - corner;
  // Each pixel outside the corners repeats the first of its line.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool edgeRow = y < corner || y >= far, edgeColumn = x < corner || x >= far;
      if (edgeRow && edgeColumn) continue;
      const int fx = edgeColumn ? x : corner, fy = edgeRow ? y : corner;
      if (s.pixel(x, y) != s.pixel(fx, fy)) return std::nullopt;
    }
  }
  // Each edge line and the middle by the sample's pixel that stands for it.
  auto line = [&](int x, int y) {
    const std::optional<QColor> colour = FillColourOf(s.pixel(x, y));
    if (colour && colour->alpha() != 0) patch.fills_.push_back(Fill{QPoint(x, y), *colour});
    return colour.has_value();
  };
  for (int i = 0; i < corner; ++i) {
    if (!line(corner, i) || !line(corner, far + i) || !line(i, corner) || !line(far + i, corner)) return std::nullopt;
  }
  if (!line(corner, corner)) return std::nullopt;
  return patch;
}

bool FramePatch::Draw(QPainter& painter, const QRegion& region, const QRect& rect) const {
  const int c = corner_, size = sample_.width(), far = size - c;
  if (rect.width() <= 2 * c || rect.height() <= 2 * c) return false;
  // Where a pixel of the sample lands, stretched: the middle of each axis
  // spans all but the corners.
  auto span = [&](int at, int from, int length) -> std::pair<int, int> {
    if (at < c) return {from + at, 1};
    if (at >= far) return {from + length - (size - at), 1};
    return {from + c, length - 2 * c};
  };
  auto target = [&](const QPoint& inSample) {
    const auto [x, w] = span(inSample.x(), rect.x(), rect.width());
    const auto [y, h] = span(inSample.y(), rect.y(), rect.height());
    return QRect(x, y, w, h);
  };
  const QRect corners[] = {QRect(0, 0, c, c), QRect(far, 0, c, c), QRect(0, far, c, c), QRect(far, far, c, c)};
  const QPoint cornerAt[] = {rect.topLeft(), QPoint(rect.right() - c + 1, rect.top()),
                             QPoint(rect.left(), rect.bottom() - c + 1),
                             QPoint(rect.right() - c + 1, rect.bottom() - c + 1)};
  PaintInPieces(painter, region & rect, kPaintPiece, kPaintPiece, [&](const QRect& piece) {
    for (int i = 0; i < 4; ++i)
      if (QRect(cornerAt[i], corners[i].size()).intersects(piece)) painter.drawImage(cornerAt[i], sample_, corners[i]);
    for (const Fill& f : fills_)
      if (const QRect at = target(f.at) & piece; !at.isEmpty()) painter.fillRect(at, f.colour);
  });
  return true;
}

}  // namespace velko::qt
