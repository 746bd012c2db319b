/*
 * Keeps one pointer to the current port, shared by the whole program, and sends each request
 * through it. The port is not owned, so it must outlive its installation, and nested scopes must
 * end in reverse order to restore the right one.
 */
#include "report/message_box.h"

namespace velko::report {
namespace {
MessageBoxPort* g_port = nullptr;
}

MessageBoxPort* CurrentMessageBoxPort() { return g_port; }
void SetMessageBoxPort(MessageBoxPort* port) { g_port = port; }

ScopedMessageBoxPort::ScopedMessageBoxPort(MessageBoxPort* port) : previous_(g_port) { g_port = port; }
ScopedMessageBoxPort::~ScopedMessageBoxPort() { g_port = previous_; }

Answer ShowMessageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                      int defaultButton) {
  MessageBoxRequest request{text, caption, buttons, icon, defaultButton};
  if (g_port) return g_port->Show(request);
  if (buttons == Buttons::Ok) return Answer::Ok;
  if (buttons == Buttons::RetryCancel) return Answer::Cancel;
  return defaultButton == 0 ? Answer::Yes : Answer::No;
}

}  // namespace velko::report
