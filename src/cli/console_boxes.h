#pragma once
// The message boxes of the store routines, printed on standard error: the
// program has no window, and a routine's failure must still be seen.
#include <ostream>

#include "report/message_box.h"

namespace velko::cli {

class ConsoleBoxes : public report::MessageBoxPort {
 public:
  explicit ConsoleBoxes(std::ostream& err) : err_(err) {}
  // Prints "caption: where-text message" in UTF-8 and gives the default answer.
  report::Answer Show(const report::MessageBoxRequest& request) override;
  int Shown() const { return shown_; }

 private:
  std::ostream& err_;
  int shown_ = 0;
};

}  // namespace velko::cli
