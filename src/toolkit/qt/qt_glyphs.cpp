#include "toolkit/qt/qt_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "toolkit/common/glyph_shapes.h"

namespace velko::qt {

namespace {

using toolkit::GlyphShape;

QColor ColourOf(const GlyphShape& s) { return QColor(s.colour.r, s.colour.g, s.colour.b); }

QPolygonF PolygonOf(const GlyphShape& s) {
  QPolygonF v;
  for (const toolkit::GlyphPoint& p : s.points) v << QPointF(p.x, p.y);
  return v;
}

QRectF BoxOf(const GlyphShape& s) { return QRectF(s.boxAt.x, s.boxAt.y, s.boxSize.x, s.boxSize.y); }

void DrawShape(QPainter& p, const GlyphShape& s) {
  const QPen stroke(ColourOf(s), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (s.kind) {
    case GlyphShape::Kind::Polyline:
      p.setPen(stroke);
      p.drawPolyline(PolygonOf(s));
      break;
    case GlyphShape::Kind::Arc:
      p.setPen(stroke);
      p.drawArc(BoxOf(s), qRound(s.startDegrees * 16), qRound(s.spanDegrees * 16));
      break;
    case GlyphShape::Kind::Polygon: {
      QPainterPath path;
      path.addPolygon(PolygonOf(s));
      path.closeSubpath();
      p.fillPath(path, ColourOf(s));
      break;
    }
    case GlyphShape::Kind::Box: p.fillRect(BoxOf(s), ColourOf(s)); break;
  }
}

QPixmap Draw(const toolkit::GlyphPicture& picture) {
  QPixmap pm(picture.size, picture.size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, picture.smooth);
  for (const GlyphShape& s : picture.shapes) DrawShape(p, s);
  return pm;
}

QPixmap Greyed(const QPixmap& pm) {
  QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const toolkit::GlyphPixel g = toolkit::Greyed(
          {static_cast<std::uint8_t>(qRed(line[x])), static_cast<std::uint8_t>(qGreen(line[x])),
           static_cast<std::uint8_t>(qBlue(line[x])), static_cast<std::uint8_t>(qAlpha(line[x]))});
      line[x] = qRgba(g.r, g.g, g.b, g.a);
    }
  }
  return QPixmap::fromImage(img);
}

}  // namespace

QIcon GlyphIcon(dialog::Glyph glyph) {
  QIcon icon;
  const toolkit::GlyphPicture picture = toolkit::GlyphShapes(glyph);
  if (picture.shapes.empty()) return icon;
  const QPixmap pm = Draw(picture);
  icon.addPixmap(pm, QIcon::Normal);
  icon.addPixmap(Greyed(pm), QIcon::Disabled);
  return icon;
}

}  // namespace velko::qt
