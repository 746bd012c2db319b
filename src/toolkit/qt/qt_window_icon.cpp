#include "toolkit/qt/qt_window_icon.h"

#include <algorithm>

#include <QImage>
#include <QPixmap>

namespace velko::qt {

namespace {

// A window with a title bar and three rows of a list, two of them ticked.
// Filled rectangle by rectangle into the pixels: no painter, no image
// decoder and no resource are started for it.
constexpr QRgb kNavy = 0xff103478, kBlue = 0xff286ed2, kWhite = 0xffffffff, kGrey = 0xffc0c0c0,
               kGreen = 0xff1e963c;

struct Box {
  int x, y, w, h;
};

// One size of the picture; a row's boxes are relative to its top.
struct Layout {
  int size;
  Box frame, title, body;
  int firstRow, rowStep;
  Box checkBox, checkInside, tick, line;
};

constexpr Layout kSmall{16, {0, 1, 16, 14}, {1, 2, 14, 3}, {1, 5, 14, 9}, 6, 3,
                        {2, 0, 2, 2}, {0, 0, 0, 0}, {2, 0, 2, 2}, {5, 0, 8, 1}};
constexpr Layout kLarge{32, {1, 2, 30, 28}, {2, 3, 28, 5}, {2, 8, 28, 21}, 10, 6,
                        {3, 0, 5, 5}, {4, 1, 3, 3}, {4, 1, 2, 2}, {10, 2, 16, 1}};

void Fill(QImage& image, const Box& b, int dy, QRgb colour) {
  for (int row = b.y + dy; row < b.y + dy + b.h; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    std::fill(line + b.x, line + b.x + b.w, colour);
  }
}

QPixmap Draw(const Layout& l) {
  QImage image(l.size, l.size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  Fill(image, l.frame, 0, kNavy);
  Fill(image, l.title, 0, kBlue);
  Fill(image, l.body, 0, kWhite);
  for (int row = 0; row < 3; ++row) {
    const int y = l.firstRow + l.rowStep * row;
    Fill(image, l.checkBox, y, kGrey);
    Fill(image, l.checkInside, y, kWhite);
    if (row != 1) Fill(image, l.tick, y, kGreen);
    Fill(image, l.line, y, kNavy);
  }
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon BuiltInWindowIcon() {
  QIcon icon;
  icon.addPixmap(Draw(kSmall));
  icon.addPixmap(Draw(kLarge));
  return icon;
}

}  // namespace velko::qt
