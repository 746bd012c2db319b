/*
 * Turns a glyph's list of shapes into a QIcon whose pixels are painted on demand. GlyphIcon wraps
 * the picture in an icon engine; the first request to paint, or for a pixmap or size, reaches
 * Icon(), which draws the shapes, derives a greyed copy for the disabled state and keeps both in
 * an inner QIcon. Later requests go straight to that icon.
 */
#include "toolkit/qt/qt_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <utility>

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

// Polylines and arcs are stroked with the shape's width and round ends; polygons and boxes are
// filled without an outline.
void DrawShape(QPainter& p, const GlyphShape& s) {
  const QPen stroke(ColourOf(s), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (s.kind) {
    case GlyphShape::Kind::Polyline:
      p.setPen(stroke);
      p.drawPolyline(PolygonOf(s));
      break;
    case GlyphShape::Kind::Arc:
      p.setPen(stroke);
      // Qt counts angles in sixteenths of a degree: 90 degrees become 1440.
      p.drawArc(BoxOf(s), qRound(s.startDegrees * 16), qRound(s.spanDegrees * 16));
      break;
    case GlyphShape::Kind::Polygon: {
      QPainterPath path;
      path.addPolygon(PolygonOf(s));
      path.closeSubpath();
      // fillPath ignores the pen, which may still be set from an earlier stroke.
      p.fillPath(path, ColourOf(s));
      break;
    }
    case GlyphShape::Kind::Box: p.fillRect(BoxOf(s), ColourOf(s)); break;
  }
}

QPixmap Draw(const toolkit::GlyphPicture& picture) {
  QPixmap pm(picture.size, picture.size);
  // A new pixmap has undefined contents, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, picture.smooth);
  for (const GlyphShape& s : picture.shapes) DrawShape(p, s);
  return pm;
}

QPixmap Greyed(const QPixmap& pm) {
  // In this format a pixel is one QRgb, which makes the cast of scanLine valid, and its colours
  // are not multiplied by alpha.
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

// The icon of the two images, drawn.
QIcon Drawn(const toolkit::GlyphPicture& picture) {
  QIcon icon;
  const QPixmap pm = Draw(picture);
  icon.addPixmap(pm, QIcon::Normal);
  icon.addPixmap(Greyed(pm), QIcon::Disabled);
  return icon;
}

// Draws the images when the icon is first asked for one: most of the
// dialog's buttons with pictures are not shown when it opens. Until then it
// answers only what needs no image; after, it is the drawn icon.
class GlyphIconEngine : public QIconEngine {
 public:
  explicit GlyphIconEngine(toolkit::GlyphPicture picture) : picture_(std::move(picture)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // At ratio 1.0 the size is taken directly as pixels.
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // QIcon::pixmap multiplies the size by the ratio, so it is divided first: 48 pixels at scale
    // 1.5 are requested as 32.
    return Icon().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // Answered without drawing; GlyphIcon creates no engine for a picture without shapes.
  bool isNull() override { return false; }
  // The copy takes the drawn icon along, if there is one.
  QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
  QString key() const override { return QStringLiteral("velko-glyph"); }

 private:
  const QIcon& Icon() {
    if (icon_.isNull()) icon_ = Drawn(picture_);
    return icon_;
  }
  toolkit::GlyphPicture picture_;
  QIcon icon_;
};

}  // namespace

QIcon GlyphIcon(dialog::Glyph glyph) {
  toolkit::GlyphPicture picture = toolkit::GlyphShapes(glyph);
  // Callers can test for a glyph without a picture with isNull().
  if (picture.shapes.empty()) return QIcon();
  // The QIcon takes ownership of the engine.
  return QIcon(new GlyphIconEngine(std::move(picture)));
}

}  // namespace velko::qt
