// Qt's messages during a call: warnings are kept from the host, critical and
// fatal ones reach standard error, a fatal one before Qt ends the process.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>

#include "lib/qt_messages.h"

namespace {

std::string StderrOf(void (*say)()) {
  ::testing::internal::CaptureStderr();
  {
    velko::lib::QtMessagesToHost messages;
    say();
  }
  return ::testing::internal::GetCapturedStderr();
}

TEST(QtMessages, DebugInfoAndWarningsStayQuiet) {
  EXPECT_EQ(StderrOf([] {
              qDebug("velko debug");
              qInfo("velko info");
              qWarning("velko warning");
            }),
            "");
}

TEST(QtMessages, CriticalMessagesReachStandardError) {
  EXPECT_EQ(StderrOf([] { qCritical("velko critical %d", 7); }), "VelkoCustmLib: Qt error: velko critical 7\n");
}

TEST(QtMessages, AFatalMessageIsWrittenBeforeTheProcessEnds) {
  EXPECT_DEATH(
      {
        velko::lib::QtMessagesToHost messages;
        qFatal("velko fatal %d", 8);
      },
      "VelkoCustmLib: Qt fatal error: velko fatal 8");
}

int counted = 0;
void Counting(QtMsgType, const QMessageLogContext&, const QString&) { ++counted; }

TEST(QtMessages, TheHostsHandlerIsBackAfterTheCall) {
  QtMessageHandler before = qInstallMessageHandler(Counting);
  { velko::lib::QtMessagesToHost messages; }
  qWarning("after the call");
  qInstallMessageHandler(before);
  EXPECT_EQ(counted, 1);
}

}  // namespace
