#pragma once
// The modal message box every part of the library shows its questions and
// warnings in. The dialog installs the port of its toolkit (owned by the
// dialog window) for the life of one call; tests install a recording one.
#include <string>

namespace velko::report {

enum class Buttons { Ok, YesNo, RetryCancel };
enum class Icon { Warning, Information };
enum class Answer { Ok, Yes, No, Retry, Cancel };

struct MessageBoxRequest {
  std::string text;     // code page 932; a lone CR separates where-text and message
  std::string caption;  // code page 932
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::Warning;
  int defaultButton = 0;  // index among the buttons: 0 first (OK / Yes / Retry), 1 second (No / Cancel)
};

class MessageBoxPort {
 public:
  virtual ~MessageBoxPort() = default;
  virtual Answer Show(const MessageBoxRequest& request) = 0;
};

// The port in use; null when none is installed.
MessageBoxPort* CurrentMessageBoxPort();
void SetMessageBoxPort(MessageBoxPort* port);

// Installs a port for one scope and puts the previous one back.
class ScopedMessageBoxPort {
 public:
  explicit ScopedMessageBoxPort(MessageBoxPort* port);
  ~ScopedMessageBoxPort();
  ScopedMessageBoxPort(const ScopedMessageBoxPort&) = delete;
  ScopedMessageBoxPort& operator=(const ScopedMessageBoxPort&) = delete;

 private:
  MessageBoxPort* previous_;
};

// Shows a box through the current port. With no port installed nobody can
// answer, so the default button's answer is returned; a retry question is
// answered Cancel, since nobody is there to end the retries.
Answer ShowMessageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                      int defaultButton = 0);

}  // namespace velko::report
