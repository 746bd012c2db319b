// The floor for the window: a bare Qt program that shows an empty QDialog
// of the library dialog's size and closes it with Esc once it is painted,
// timed by the same clock as the library's host (window_host).
#include <QApplication>
#include <QDialog>

#include "first_paint_clock.h"

int main(int argc, char** argv) {
  using namespace velko::bench;
  Marks marks;
  marks.spawned = SpawnTime();
  marks.ready = Clock::now();
  {
    QApplication app(argc, argv);
    FirstPaintClock clock(marks);
    app.installEventFilter(&clock);
    QDialog dialog;
    dialog.resize(kDialogWidth, kDialogHeight);
    dialog.exec();
  }
  marks.closed = Clock::now();
  PrintSplit(marks);
  return 0;
}
