// The lists' headers at the scale the program runs at (QT_SCALE_FACTOR; CTest
// runs it at 1, 1.5 and 2): a section drawn in pieces is the style's own
// section, pixel for pixel, and no seam shows where one piece meets the next.
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeaderV2>

#include "qt_form_fixture.h"
#include "toolkit/qt/qt_header_section.h"

using namespace velko;
using namespace velko::qt_test;

namespace {

using ScaledHeaderTest = QtFormTest;

QImage Scaled(QSize logical, qreal ratio) {
  QImage image((QSizeF(logical) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  return image;
}

// The first device pixel where two pictures differ; (-1, -1) when none does.
QPoint FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {-2, -2};
  for (int x = 0; x < a.width(); ++x)
    for (int y = 0; y < a.height(); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) return {x, y};
  return {-1, -1};
}

TEST_F(ScaledHeaderTest, SectionInPiecesIsTheStylesSectionAtThisScale) {
  QHeaderView* header = Tree(List("LstvProp1"))->header();
  QStyle* style = header->style();
  const qreal ratio = qApp->devicePixelRatio();
  QStyleOptionHeaderV2 base;
  base.initFrom(header);
  base.text = QString::fromUtf8("項目名");
  base.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  base.orientation = Qt::Horizontal;
  int compared = 0;
  for (const int width : {100, 191, 226, 229, 400}) {
    for (const auto position : {QStyleOptionHeader::Beginning, QStyleOptionHeader::OnlyOneSection}) {
      QStyleOptionHeaderV2 section = base;
      section.rect = QRect(0, 0, width, 17);
      section.position = position;
      if (!qt::PaintsSectionInPieces(*style, section)) continue;
      QImage whole = Scaled({410, 17}, ratio), pieces = Scaled({410, 17}, ratio);
      {
        QPainter p(&whole);
        style->drawControl(QStyle::CE_Header, &section, &p, header);
      }
      {
        QPainter p(&pieces);
        qt::PaintSectionInPieces(p, *style, section, header);
      }
      EXPECT_EQ(FirstDifference(pieces, whole), QPoint(-1, -1))
          << "scale " << ratio << ", width " << width << ", position " << position;
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "the style " << style->name().toStdString() << " draws sections whole";
}

// On the screen: right of the caption the section's rows of pixels are each
// one colour up to the separator; a seam would be a column that differs.
TEST_F(ScaledHeaderTest, ShownHeaderHasNoSeam) {
  QHeaderView* header = Tree(List("LstvProp1"))->header();
  const QImage shown = header->grab().toImage();
  const qreal ratio = shown.devicePixelRatio();
  ASSERT_NEAR(ratio, qApp->devicePixelRatio(), 1e-6);
  const int sectionEnd = int(header->sectionSize(0) * ratio);
  ASSERT_GT(header->sectionSize(0), 2 * 95) << "a section wide enough for pieces";
  const int from = int((header->fontMetrics().horizontalAdvance(header->model()->headerData(0, Qt::Horizontal).toString()) + 16) * ratio);
  const int to = sectionEnd - int(4 * ratio);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = from; x < to; ++x)
      ASSERT_EQ(shown.pixel(x, y), shown.pixel(from, y)) << "scale " << ratio << ": a seam at x " << x << ", y " << y;
}

}  // namespace

int main(int argc, char** argv) { return RunWithQApplication(argc, argv); }
