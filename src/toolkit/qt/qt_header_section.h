#pragma once
// A list header's section drawn as narrower sections side by side. Fusion
// draws a section into a picture of its own, with lines across its whole
// width: a line of 96 pixels or more is a fill the raster engine hands to
// its threads (see qt_paint_pieces.h), which the first paint then starts.
// The section's background is the same in every column but the last two,
// where the separator to the next section is: as sections under that width,
// only the last keeping the section's place in the row, it is the same
// pixels, and the caption is drawn over them once.
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QWidget>

namespace velko::qt {

// Whether this style's section of this size is drawn in pieces.
bool PaintsSectionInPieces(const QStyle& style, const QStyleOptionHeader& section);

// What the style's CE_Header draws for the section, in pieces.
void PaintSectionInPieces(QPainter& painter, const QStyle& style, const QStyleOptionHeaderV2& section,
                          const QWidget* widget);

}  // namespace velko::qt
