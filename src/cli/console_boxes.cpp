#include "cli/console_boxes.h"

#include <string>

#include "cli/text_out.h"

namespace velko::cli {

report::Answer ConsoleBoxes::Show(const report::MessageBoxRequest& request) {
  ++shown_;
  std::string text = Utf8(request.text);
  // The box puts a lone CR between where-text and message, and the failure
  // description holds CR LF: one line each on a terminal.
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += text[i];
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  err_ << "velko-settings: " << Utf8(request.caption) << ": " << line << '\n';
  if (request.buttons == report::Buttons::YesNo) return request.defaultButton == 1 ? report::Answer::No : report::Answer::Yes;
  if (request.buttons == report::Buttons::RetryCancel) return report::Answer::Cancel;  // nobody to retry for
  return report::Answer::Ok;
}

}  // namespace velko::cli
