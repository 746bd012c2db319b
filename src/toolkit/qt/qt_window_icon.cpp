#include "toolkit/qt/qt_window_icon.h"

#include <QPixmap>

// A resource of a static library is registered only when asked for by name.
// It is read at once and unregistered again: the host may unload the
// library, and Qt walks every registered resource on each lookup.
static void RegisterWindowIcon() { Q_INIT_RESOURCE(window_icon); }
static void UnregisterWindowIcon() { Q_CLEANUP_RESOURCE(window_icon); }

namespace velko::qt {

QIcon BuiltInWindowIcon() {
  RegisterWindowIcon();
  QIcon icon;
  for (const char* file : {":/velko/window_icon_16.png", ":/velko/window_icon_32.png"})
    icon.addPixmap(QPixmap(QString::fromLatin1(file)));
  UnregisterWindowIcon();
  return icon;
}

}  // namespace velko::qt
