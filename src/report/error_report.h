#pragma once
// The one way failures are shown: a warning box naming the routine that
// failed. Every guarded routine catches its own failures and calls ShowError
// with its where-text ("TFrmCustom.<routine>: ") and caption, then returns.
#include <stdexcept>
#include <string>

namespace velko::report {

// The library's own failure: remembers where it was raised, for the
// "at <address>" of the failure description.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message);
  const void* address() const { return address_; }

 private:
  const void* address_;
};

// Shows the warning box: where-text, a carriage return (13 alone), then the
// message, or the description of the failure being handled when message is
// empty. OK button, warning icon, owned by the dialog window.
void ShowError(const std::string& where, const std::string& message, const std::string& caption);

// Fills text with "Exception <class> in module <module> at <address>.\r\n<message>[.]\r\n"
// for the failure being handled, cut to at most 256 bytes, and returns its
// length; returns -1 and leaves text alone when there is no failure to describe.
int GetExceptionText(std::string& text);

}  // namespace velko::report
