/*
 * These tests throw real exceptions and call the report functions inside the catch block, where
 * the current exception can be found without being passed. A recording port stands in for the
 * message box, so each request can be compared field by field.
 */
#include <gtest/gtest.h>

#include <vector>

#include "report/error_report.h"
#include "report/message_box.h"
#include "text/codec.h"

using namespace velko::report;

namespace {
// Declare it before its ScopedMessageBoxPort, so that the scope, which holds its address, is
// destroyed first.
struct RecordingPort : MessageBoxPort {
  std::vector<MessageBoxRequest> shown;
  Answer Show(const MessageBoxRequest& r) override {
    shown.push_back(r);
    return Answer::Ok;
  }
};
}  // namespace

TEST(ShowError, FailureDescriptionFollowsWhereText) {
  RecordingPort port;
  ScopedMessageBoxPort scope(&port);
  const std::string where = velko::text::Utf8ToCp932("TFrmCustom.FormShow：");
  try {
    throw Failure("list is broken");
  } catch (...) {
    // The empty second argument brings in the exception's description; "msg" in the next test
    // replaces it.
    ShowError(where, "", "Form Creation Error");
  }
  ASSERT_EQ(port.shown.size(), 1u);
  const auto& box = port.shown[0];
  EXPECT_EQ(box.caption, "Form Creation Error");
  EXPECT_EQ(box.buttons, Buttons::Ok);
  EXPECT_EQ(box.icon, Icon::Warning);
  ASSERT_EQ(box.text.rfind(where + "\rException velko::report::Failure in module ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find(".\r\nlist is broken.\r\n"), std::string::npos) << box.text;
}

TEST(ShowError, OwnMessageIsShownAlone) {
  RecordingPort port;
  ScopedMessageBoxPort scope(&port);
  try {
    throw Failure("ignored");
  } catch (...) {
    ShowError("TFrmCustom.GetPropIni: ", "msg", "cap");
  }
  EXPECT_EQ(port.shown.at(0).text, "TFrmCustom.GetPropIni: \rmsg");
}

TEST(GetExceptionText, CutAt256AndFullStopOnce) {
  std::string text = "unchanged";
  // With no exception being handled, the result is -1 and text keeps its value.
  EXPECT_EQ(GetExceptionText(text), -1);
  EXPECT_EQ(text, "unchanged");
  try {
    throw std::runtime_error(std::string(1000, 'x'));
  } catch (...) {
    EXPECT_EQ(GetExceptionText(text), 256);
  }
  EXPECT_EQ(text.size(), 256u);
  try {
    throw std::runtime_error("ends.");
  } catch (...) {
    GetExceptionText(text);
  }
  // "ends." gains no second full stop, whereas "list is broken" above gets one.
  EXPECT_NE(text.find("\r\nends.\r\n"), std::string::npos);
}

TEST(ShowMessageBox, WithoutPortAnswersTheDefault) {
  // Default 1 counts from zero: Yes is 0, No is 1.
  EXPECT_EQ(ShowMessageBox("t", "c", Buttons::YesNo, Icon::Information, 1), Answer::No);
  EXPECT_EQ(ShowMessageBox("t", "c", Buttons::Ok, Icon::Warning, 0), Answer::Ok);
}
