// A host with a QApplication of its own: the library shows its dialog in it
// and leaves the host's application as it found it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "velkocustm/velkocustm.h"

namespace fs = std::filesystem;

namespace {

int g_hostMessages = 0;
void HostHandler(QtMsgType, const QMessageLogContext&, const QString&) { ++g_hostMessages; }

TEST(QtHost, DialogRunsInTheHostsApplicationAndLeavesItAsItWas) {
  void* handle = dlopen(VELKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto customize = reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(handle, "CustomizeVelkoDisp"));
  ASSERT_NE(customize, nullptr);

  char tmpl[] = "/tmp/velko_host_XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path old = fs::current_path();
  fs::current_path(dir);

  QtMessageHandler before = qInstallMessageHandler(HostHandler);
  QGuiApplication::setQuitOnLastWindowClosed(true);
  bool sawDialog = false;
  // The person presses Esc once the dialog is up.
  QTimer::singleShot(300, qApp, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    sawDialog = dialog != nullptr;
    if (dialog) QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTimer::singleShot(5000, qApp, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();  // never hang the suite
  });
  customize(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(fs::exists(dir / "VelkoDir.ini"));
  EXPECT_EQ(QCoreApplication::instance(), qApp);  // the host's application lives on
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
  // The host's own message handler is back in place.
  qWarning("host message");
  EXPECT_EQ(g_hostMessages, 1);
  EXPECT_EQ(qInstallMessageHandler(before), &HostHandler);

  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
