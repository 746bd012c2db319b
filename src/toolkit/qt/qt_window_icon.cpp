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

void Fill(QImage& image, int x, int y, int w, int h, QRgb colour) {
  for (int row = y; row < y + h; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    std::fill(line + x, line + x + w, colour);
  }
}

QImage Large() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  Fill(image, 1, 2, 30, 28, kNavy);
  Fill(image, 2, 3, 28, 5, kBlue);
  Fill(image, 2, 8, 28, 21, kWhite);
  for (int row = 0; row < 3; ++row) {
    const int y = 10 + 6 * row;
    Fill(image, 3, y, 5, 5, kGrey);
    Fill(image, 4, y + 1, 3, 3, kWhite);
    if (row != 1) Fill(image, 4, y + 1, 2, 2, kGreen);
    Fill(image, 10, y + 2, 16, 1, kNavy);
  }
  return image;
}

QImage Small() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  Fill(image, 0, 1, 16, 14, kNavy);
  Fill(image, 1, 2, 14, 3, kBlue);
  Fill(image, 1, 5, 14, 9, kWhite);
  for (int row = 0; row < 3; ++row) {
    const int y = 6 + 3 * row;
    Fill(image, 2, y, 2, 2, row == 1 ? kGrey : kGreen);
    Fill(image, 5, y, 8, 1, kNavy);
  }
  return image;
}

}  // namespace

QIcon BuiltInWindowIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(Small()));
  icon.addPixmap(QPixmap::fromImage(Large()));
  return icon;
}

}  // namespace velko::qt
