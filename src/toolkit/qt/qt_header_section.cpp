#include "toolkit/qt/qt_header_section.h"

#include <algorithm>
#include <cmath>

#include "toolkit/qt/qt_paint_pieces.h"

namespace velko::qt {

namespace {

bool OneColour(const QBrush& b) { return b.style() == Qt::SolidPattern; }

// The fewest logical pixels that make whole device pixels at this ratio; 0 when no few do.
int AlignedStep(qreal ratio) {
  for (int k = 1; k <= 8; ++k)
    if (std::abs(k * ratio - std::round(k * ratio)) < 1e-6) return k;
  return 0;
}

int Remainder(int x, int step) { return ((x % step) + step) % step; }

}  // namespace

bool PaintsSectionInPieces(const QStyle& style, const QStyleOptionHeader& section) {
  // The pieces must be wide enough for the separator's two columns.
  return IsFusion(style) && section.rect.width() > kPaintPiece && OneColour(section.palette.button()) &&
         OneColour(section.palette.window());
}

void PaintSectionInPieces(QPainter& painter, const QStyle& style, const QStyleOptionHeaderV2& section,
                          const QWidget* widget) {
  const QPaintDevice* device = painter.device();
  const QRect r = section.rect;
  // The style draws each piece as a picture of its own. At more than one
  // device pixel a pixel, its lines stop short of the picture's last logical
  // pixel, and a piece that starts between two device pixels is blended with
  // its neighbour: faint seams. So every piece but the last is drawn one
  // pixel wider, clipped to its own width, and ends where a logical pixel
  // ends a device pixel.
  const int step = device ? AlignedStep(device->devicePixelRatioF()) : 1;
  if (step == 0) {
    style.drawControl(QStyle::CE_Header, &section, &painter, widget);
    return;
  }
  painter.save();
  painter.setClipRect(r);  // as the style's CE_Header clips the section
  // Pieces of about the same width, each under the threshold with the pixel drawn past it.
  const int most = kPaintPiece - step;
  const int pieces = (r.width() + most - 1) / most;
  int x = r.left();
  for (int i = 0; i < pieces; ++i) {
    const bool last = i + 1 == pieces;
    int right = r.left() + (r.width() * (i + 1)) / pieces;  // one past the piece
    if (!last) right = std::max(x + 1, right - Remainder(right, step));
    QStyleOptionHeaderV2 piece = section;
    piece.rect = QRect(x, r.top(), right - x + (last ? 0 : 1), r.height());
    if (!last) piece.position = QStyleOptionHeader::OnlyOneSection;  // no separator inside
    painter.save();
    painter.setClipRect(QRect(x, r.top(), right - x, r.height()), Qt::IntersectClip);
    style.drawControl(QStyle::CE_HeaderSection, &piece, &painter, widget);
    painter.restore();
    x = right;
  }
  QStyleOptionHeaderV2 label = section;
  label.rect = style.subElementRect(QStyle::SE_HeaderLabel, &section, widget);
  if (label.rect.isValid()) style.drawControl(QStyle::CE_HeaderLabel, &label, &painter, widget);
  if (section.sortIndicator != QStyleOptionHeader::None) {
    label.rect = style.subElementRect(QStyle::SE_HeaderArrow, &section, widget);
    style.drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &label, &painter, widget);
  }
  painter.restore();
}

}  // namespace velko::qt
