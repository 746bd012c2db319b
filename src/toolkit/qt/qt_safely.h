#pragma once
// Notifications raised from inside a Qt event: nothing may be thrown into Qt.
#include <string>

#include "report/error_report.h"

namespace velko::qt {

template <class Work>
void Safely(const char* where, Work&& work) {
  try {
    work();
  } catch (...) {
    try {
      report::ShowError(std::string(where) + ": ", "", "Unexpected Error");
    } catch (...) {
    }
  }
}

}  // namespace velko::qt
