#pragma once
// The clock both window benchmarks read. Installed on the QApplication, it
// watches the events of the first dialog shown and, when the dialog has been
// painted once, sends it the Esc key as a person would. It notes when the
// first widget is made, when the dialog is about to be shown and has been
// shown (the show handler ran), when its first paint is done and when Esc
// was sent; PrintSplit turns those into the phases of one run.
#include <QObject>
#include <QPointer>
#include <chrono>

class QWidget;

namespace velko::bench {

using Clock = std::chrono::steady_clock;

// The client size of the library's dialog, for the empty one.
constexpr int kDialogWidth = 440;
constexpr int kDialogHeight = 558;

struct Marks {
  Clock::time_point spawned;      // when the runner started the process (or main, run alone)
  Clock::time_point ready;        // main ran and the program is about to start Qt
  Clock::time_point firstWidget;  // the first widget was created: Qt is up
  Clock::time_point showing;      // the dialog gets its show event
  Clock::time_point shown;        // its show handler returned
  Clock::time_point painted;      // its first paint is done
  Clock::time_point escSent;      // the Esc key went to it
  Clock::time_point closed;       // the dialog is closed and gone, Qt too
};

class FirstPaintClock : public QObject {
 public:
  explicit FirstPaintClock(Marks& marks) : marks_(&marks) {}
  bool eventFilter(QObject* target, QEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  Marks* marks_;
  QPointer<QWidget> dialog_;
  bool created_ = false, showHandled_ = false, paintSeen_ = false;
};

// The time the runner put in VELKO_BENCH_SPAWN_NS (steady clock), else now.
Clock::time_point SpawnTime();
// One line: "split start=.. qt=.. widgets=.. formshow=.. paint=.. close=.. end=.." in ms;
// end is the time from the spawn to the close, the rest of the process is its exit.
void PrintSplit(const Marks& marks);

}  // namespace velko::bench
