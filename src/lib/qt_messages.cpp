#include "lib/qt_messages.h"

#include <QByteArray>
#include <QString>
#include <cstdio>

namespace velko::lib {

namespace {

void ToStandardError(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  // Written before Qt acts on a fatal message (it aborts when this returns).
  const QByteArray text = message.toLocal8Bit();
  std::fprintf(stderr, "VelkoCustmLib: Qt %s: %s\n", type == QtFatalMsg ? "fatal error" : "error", text.constData());
  std::fflush(stderr);
}

}  // namespace

QtMessagesToHost::QtMessagesToHost() : previous_(qInstallMessageHandler(ToStandardError)) {}

QtMessagesToHost::~QtMessagesToHost() { qInstallMessageHandler(previous_); }

}  // namespace velko::lib
