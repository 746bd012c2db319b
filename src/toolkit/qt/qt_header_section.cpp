#include "toolkit/qt/qt_header_section.h"

#include <algorithm>

#include "toolkit/qt/qt_paint_pieces.h"

namespace velko::qt {

namespace {

bool OneColour(const QBrush& b) { return b.style() == Qt::SolidPattern; }

}  // namespace

bool PaintsSectionInPieces(const QStyle& style, const QStyleOptionHeader& section) {
  // The pieces must be wide enough for the separator's two columns.
  return IsFusion(style) && section.rect.width() > kPaintPiece && OneColour(section.palette.button()) &&
         OneColour(section.palette.window());
}

void PaintSectionInPieces(QPainter& painter, const QStyle& style, const QStyleOptionHeaderV2& section,
                          const QWidget* widget) {
  const QRect r = section.rect;
  painter.save();
  painter.setClipRect(r);  // as the style's CE_Header clips the section
  // Pieces of about the same width, each under the threshold.
  const int pieces = (r.width() + kPaintPiece - 1) / kPaintPiece;
  int x = r.left();
  for (int i = 0; i < pieces; ++i) {
    const int right = r.left() + (r.width() * (i + 1)) / pieces;  // one past the piece
    QStyleOptionHeaderV2 piece = section;
    piece.rect = QRect(x, r.top(), right - x, r.height());
    if (i + 1 < pieces) piece.position = QStyleOptionHeader::OnlyOneSection;  // no separator inside
    style.drawControl(QStyle::CE_HeaderSection, &piece, &painter, widget);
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
