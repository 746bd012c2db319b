#include "toolkit/qt/qt_group_box.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <qdrawutil.h>

#include "toolkit/qt/qt_paint_pieces.h"

namespace velko::qt {

namespace {

constexpr char kFusionFrame[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kFusionTopMargin = 3;  // Fusion's space above the frame, under the title
const QMargins kFusionBorder(6, 6, 6, 6);

// Null when this Qt has no such picture: then the style draws the frame.
const QImage& FusionFrame() {
  static const QImage picture = [] {
    QImageReader reader(QString::fromLatin1(kFusionFrame), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }();
  return picture;
}

// The colour of the picture's middle when it is one colour that a fill
// blends as the picture does.
std::optional<QColor> UniformMiddle(const QImage& picture, const QMargins& border) {
  const QRect middle = picture.rect().marginsRemoved(border);
  if (middle.isEmpty()) return std::nullopt;
  const QRgb first = picture.pixel(middle.topLeft());
  for (int y = middle.top(); y <= middle.bottom(); ++y)
    for (int x = middle.left(); x <= middle.right(); ++x)
      if (picture.pixel(x, y) != first) return std::nullopt;
  return FillColourOf(first);
}

// A length cut into its lead, middle and trail: where each starts, how long.
std::array<std::pair<int, int>, 3> Thirds(int start, int length, int lead, int trail) {
  return {{{start, lead}, {start + lead, length - lead - trail}, {start + length - trail, trail}}};
}

// The corners and edges of a picture stretched over `target` with the
// border `b`: where each lands, and where it is taken from.
std::vector<std::pair<QRect, QRect>> BorderParts(const QRect& target, const QRect& picture, const QMargins& b) {
  const auto tx = Thirds(target.left(), target.width(), b.left(), b.right());
  const auto ty = Thirds(target.top(), target.height(), b.top(), b.bottom());
  const auto sx = Thirds(picture.left(), picture.width(), b.left(), b.right());
  const auto sy = Thirds(picture.top(), picture.height(), b.top(), b.bottom());
  std::vector<std::pair<QRect, QRect>> parts;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1) continue;  // the middle
      const QRect to(tx[i].first, ty[j].first, tx[i].second, ty[j].second);
      const QRect from(sx[i].first, sy[j].first, sx[i].second, sy[j].second);
      if (!to.isEmpty() && !from.isEmpty()) parts.emplace_back(to, from);
    }
  }
  return parts;
}

}  // namespace

void GroupBoxWidget::paintEvent(QPaintEvent* e) {
  if (!IsFusion(*style()) || FusionFrame().isNull()) {
    QGroupBox::paintEvent(e);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  if (option.subControls & QStyle::SC_GroupBoxFrame) {
    // Where Fusion puts it: its frame rectangle, below the title line.
    const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const int top = !isCheckable() && title().isEmpty()
                        ? kFusionTopMargin
                        : std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                   option.fontMetrics.height()) +
                              kFusionTopMargin;
    // In bands: the picture's middle, stretched over the box, is a fill as
    // tall as the box. A middle of one colour is filled with it: scaling the
    // picture costs many times that, for the same pixels.
    const QRect target = frame.adjusted(0, top, 0, 0);
    const QPixmap picture = QPixmap::fromImage(FusionFrame());
    static const std::optional<QColor> middleColour = UniformMiddle(FusionFrame(), kFusionBorder);
    const QRect middle = target.marginsRemoved(kFusionBorder);
    const QRegion dirty = e->region() & target;
    if (middleColour && !middle.isEmpty()) {
      PaintInPieces(painter, dirty & middle, target.width(), kPaintPiece,
                    [&] { painter.fillRect(middle, *middleColour); });
      // Each corner and edge on its own: qDrawBorderPixmap draws the nine
      // parts of the picture in every piece, most of them clipped away.
      // Drawn as the middle of a picture without margins, a part is
      // stretched exactly as it is within the whole.
      for (const auto& [to, from] : BorderParts(target, FusionFrame().rect(), kFusionBorder))
        PaintInPieces(painter, (dirty - middle) & to, to.width(), kPaintPiece,
                      [&] { qDrawBorderPixmap(&painter, to, QMargins(), picture, from, QMargins()); });
    } else {
      PaintInPieces(painter, dirty, target.width(), kPaintPiece,
                    [&] { qDrawBorderPixmap(&painter, target, kFusionBorder, picture); });
    }
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
  }
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace velko::qt
