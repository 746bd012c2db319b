#include "first_paint_clock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>

namespace velko::bench {

namespace {

// Posted to the clock from the first paint: it arrives once that paint and
// the flush of the window are over.
constexpr QEvent::Type kPaintDone = static_cast<QEvent::Type>(QEvent::User + 17);

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

bool FirstPaintClock::eventFilter(QObject* target, QEvent* event) {
  if (!target->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(target);
  if (!created_ && event->type() == QEvent::Create) {
    created_ = true;
    marks_->firstWidget = Clock::now();
  }
  if (!dialog_ && event->type() == QEvent::Show && qobject_cast<QDialog*>(widget) && widget->isWindow()) {
    dialog_ = widget;
    marks_->showing = Clock::now();
    // The show handler runs here, so the time after it is known.
    target->event(event);  // QObject::event is public
    marks_->shown = Clock::now();
    showHandled_ = true;
    return true;
  }
  if (showHandled_ && !paintSeen_ && widget == dialog_ && event->type() == QEvent::Paint) {
    paintSeen_ = true;
    QCoreApplication::postEvent(this, new QEvent(kPaintDone));
  }
  return false;
}

void FirstPaintClock::customEvent(QEvent* event) {
  if (event->type() != kPaintDone || !dialog_) return;
  marks_->painted = Clock::now();
  // The Esc key, to the control that has the focus, as a person presses it.
  QWidget* target = dialog_->focusWidget() ? dialog_->focusWidget() : dialog_.data();
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  marks_->escSent = Clock::now();
}

Clock::time_point SpawnTime() {
  const char* given = std::getenv("VELKO_BENCH_SPAWN_NS");
  if (!given || !*given) return Clock::now();
  return Clock::time_point(std::chrono::nanoseconds(std::strtoll(given, nullptr, 10)));
}

void PrintSplit(const Marks& m) {
  std::printf("split start=%.2f qt=%.2f widgets=%.2f formshow=%.2f paint=%.2f close=%.2f end=%.2f\n",
              Ms(m.spawned, m.ready), Ms(m.ready, m.firstWidget), Ms(m.firstWidget, m.showing),
              Ms(m.showing, m.shown), Ms(m.shown, m.painted), Ms(m.escSent, m.closed), Ms(m.spawned, m.closed));
  std::fflush(stdout);
}

}  // namespace velko::bench
