#pragma once
// A message-box port that records every box and answers OK.
#include <vector>

#include "report/message_box.h"

namespace velko::testing {

struct RecordingPort : report::MessageBoxPort {
  std::vector<report::MessageBoxRequest> shown;
  report::Answer Show(const report::MessageBoxRequest& r) override {
    shown.push_back(r);
    return report::Answer::Ok;
  }
};

}  // namespace velko::testing
