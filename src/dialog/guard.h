#pragma once
// The one guard of a handler: a failure inside is shown with the handler's
// where-text and caption, and the handler returns normally.
#include <string>
#include <utility>

#include "report/error_report.h"

namespace velko::dialog {

// Runs work; returns false when it failed (the failure has been shown).
template <class Work>
bool Guarded(const std::string& where, const std::string& caption, Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (...) {
    report::ShowError(where, "", caption);
    return false;
  }
}

}  // namespace velko::dialog
