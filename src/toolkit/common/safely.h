#pragma once
// Notifications raised from inside the window system's own event handling:
// nothing may be thrown into it, so a failure is reported and stays here.
#include <string>

#include "report/error_report.h"

namespace velko::toolkit {

template <class Work>
void Safely(const char* where, Work&& work) noexcept {
  try {
    work();
  } catch (...) {
    try {
      report::ShowError(std::string(where) + ": ", "", "Unexpected Error");
    } catch (...) {
    }
  }
}

}  // namespace velko::toolkit
