#include "toolkit/qt/qt_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velko::qt {

namespace {

QPen Stroke(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawChevrons(QPainter& p, bool right) {
  p.setPen(Stroke(QColor(0x1f, 0x3f, 0x8f), 2.2));
  for (int x0 : {3, 8}) {
    QPolygonF v;
    if (right) {
      v << QPointF(x0, 3.5) << QPointF(x0 + 4.5, 8) << QPointF(x0, 12.5);
    } else {
      v << QPointF(x0 + 4.5, 3.5) << QPointF(x0, 8) << QPointF(x0 + 4.5, 12.5);
    }
    p.drawPolyline(v);
  }
}

// Four bars, long and short in turn, aligned as the button aligns text.
void DrawBars(QPainter& p, int size, int align) {
  const int longBar = size - 6, shortBar = size - 10;
  for (int i = 0; i < 4; ++i) {
    const int w = (i % 2 == 0) ? longBar : shortBar;
    int x = 3;
    if (align == 1) x = (size - w) / 2;
    if (align == 2) x = size - 3 - w;
    p.fillRect(QRect(x, 4 + i * 4, w, 2), QColor(0x20, 0x20, 0x20));
  }
}

QPixmap Draw(dialog::Glyph glyph) {
  const bool bars = glyph == dialog::Glyph::BarsLeft || glyph == dialog::Glyph::BarsCenter ||
                    glyph == dialog::Glyph::BarsRight;
  const int size = bars ? 21 : 16;
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, !bars);
  switch (glyph) {
    case dialog::Glyph::GreenTick: {
      p.setPen(Stroke(QColor(0x10, 0x90, 0x20), 2.6));
      QPolygonF v;
      v << QPointF(3, 8.5) << QPointF(6.5, 12) << QPointF(13, 4);
      p.drawPolyline(v);
      break;
    }
    case dialog::Glyph::RedCross:
      p.setPen(Stroke(QColor(0xd0, 0x20, 0x20), 2.6));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case dialog::Glyph::Retry: {
      p.setPen(Stroke(QColor(0x20, 0x60, 0xc0), 2.0));
      p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
      QPainterPath head;
      head.moveTo(8, 0.5);
      head.lineTo(11.5, 3);
      head.lineTo(8, 5.5);
      head.closeSubpath();
      p.fillPath(head, QColor(0x20, 0x60, 0xc0));
      break;
    }
    case dialog::Glyph::ChevronsRight: DrawChevrons(p, true); break;
    case dialog::Glyph::ChevronsLeft: DrawChevrons(p, false); break;
    case dialog::Glyph::BarsLeft: DrawBars(p, size, 0); break;
    case dialog::Glyph::BarsCenter: DrawBars(p, size, 1); break;
    case dialog::Glyph::BarsRight: DrawBars(p, size, 2); break;
    case dialog::Glyph::None: break;
  }
  return pm;
}

QPixmap Greyed(const QPixmap& pm) {
  QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int g = 128 + qGray(line[x]) / 3;
      line[x] = qRgba(g, g, g, qAlpha(line[x]) * 2 / 3);
    }
  }
  return QPixmap::fromImage(img);
}

}  // namespace

QIcon GlyphIcon(dialog::Glyph glyph) {
  QIcon icon;
  if (glyph == dialog::Glyph::None) return icon;
  const QPixmap pm = Draw(glyph);
  icon.addPixmap(pm, QIcon::Normal);
  icon.addPixmap(Greyed(pm), QIcon::Disabled);
  return icon;
}

}  // namespace velko::qt
