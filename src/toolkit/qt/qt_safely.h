#pragma once
// Notifications raised from inside a Qt event: nothing may be thrown into Qt.
#include "toolkit/common/safely.h"

namespace velko::qt {

using toolkit::Safely;

}  // namespace velko::qt
