// The floor for the window: a bare Qt program that shows an empty QDialog
// of the library dialog's size and closes it with Esc once it is painted,
// timed by the same clock as the library's host (window_host).
//
//   window_empty_dialog [--texts]
//
// --texts puts one line of Japanese text in each of the library dialog's six
// fonts on it (the same face, with the same installed fonts substituted):
// the part of the window's time that any dialog with those texts spends on
// fonts, measured the same way.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <cstring>

#include "first_paint_clock.h"

namespace {

void AddTexts(QDialog& dialog) {
  const QString face = QString::fromUtf8("ＭＳ Ｐゴシック");
  QFont::insertSubstitutions(face, {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic"});
  const struct {
    int pixels;
    bool bold;
  } fonts[] = {{12, false}, {13, false}, {13, true}, {15, false}, {16, false}, {16, true}};
  int top = 8;
  for (const auto& f : fonts) {
    auto* label = new QLabel(QString::fromUtf8("表示項目と順序設定 画像プロパティ 未使用項目"), &dialog);
    QFont font(face);
    font.setPixelSize(f.pixels);
    font.setBold(f.bold);
    label->setFont(font);
    label->setGeometry(8, top, velko::bench::kDialogWidth - 16, 24);
    top += 28;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velko::bench;
  Marks marks;
  marks.spawned = SpawnTime();
  marks.ready = Clock::now();
  const bool texts = argc > 1 && std::strcmp(argv[1], "--texts") == 0;
  {
    QApplication app(argc, argv);
    FirstPaintClock clock(marks);
    app.installEventFilter(&clock);
    QDialog dialog;
    dialog.resize(kDialogWidth, kDialogHeight);
    if (texts) AddTexts(dialog);
    dialog.exec();
  }
  marks.closed = Clock::now();
  PrintSplit(marks);
  return 0;
}
