#pragma once
// The window's own icon, drawn by the library, for a host without an icon file.
#include <QIcon>

namespace velko::qt {

QIcon BuiltInWindowIcon();

}  // namespace velko::qt
