#pragma once
// Drawing a large frame in pieces. This Qt's raster engine hands every fill
// of 96 spans or more (a line or rectangle that long, a fill that tall) to a
// pool of threads and waits for them: on the first paint that starts the
// pool's threads, and every such fill after it waits for them to wake, many
// times what the fill itself costs. Clipped to pieces under that size, the
// same drawing stays on the painting thread, pixel for pixel the same. With
// it, what the drawings that copy a style's pictures as fills share.
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QStyle>
#include <optional>
#include <type_traits>

namespace velko::qt {

// Under the raster engine's threshold, in pixels either way.
constexpr int kPaintPiece = 95;

// The style whose frames, lines and pictures the drawings in pieces copy.
inline bool IsFusion(const QStyle& style) {
  return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// A premultiplied pixel as the colour a fill blends the same way: none when
// it does not survive the trip out of premultiplied form and back.
inline std::optional<QColor> FillColourOf(QRgb premultiplied) {
  const QRgb plain = qUnpremultiply(premultiplied);
  if (qPremultiply(plain) != premultiplied) return std::nullopt;
  return QColor::fromRgba(plain);
}

// Runs draw() once for each piece of `region` no wider than pieceWidth and
// no taller than pieceHeight, with the painter clipped to that piece; draw
// may take the piece, to leave out what lies outside it. The region is the
// paint event's: a widget's children are cut out of it, and a fill clipped
// to such a region is cut into more spans than it has rows.
template <typename Draw>
void PaintInPieces(QPainter& painter, const QRegion& region, int pieceWidth, int pieceHeight, Draw&& draw) {
  for (const QRect& part : region) {
    for (int y = part.top(); y <= part.bottom(); y += pieceHeight) {
      for (int x = part.left(); x <= part.right(); x += pieceWidth) {
        const QRect piece = QRect(x, y, pieceWidth, pieceHeight) & part;
        painter.save();
        painter.setClipRect(piece, Qt::IntersectClip);
        if constexpr (std::is_invocable_v<Draw&, const QRect&>)
          draw(piece);
        else
          draw();
        painter.restore();
      }
    }
  }
}

}  // namespace velko::qt
