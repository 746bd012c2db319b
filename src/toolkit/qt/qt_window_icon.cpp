#include "toolkit/qt/qt_window_icon.h"


// A resource of a static library is registered only when asked for by name.
static void RegisterWindowIcon() { Q_INIT_RESOURCE(window_icon); }

namespace velko::qt {

QIcon BuiltInWindowIcon() {
  RegisterWindowIcon();
  QIcon icon;
  icon.addFile(QStringLiteral(":/velko/window_icon_16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/velko/window_icon_32.png"), QSize(32, 32));
  return icon;
}

}  // namespace velko::qt
