// A host with a QApplication of its own: the library shows its dialog in it
// and leaves the host's application as it found it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// Widgets belong to the thread of the host's application: a call from
// another thread returns with one line on standard error and writes nothing.
TEST(QtHost, CallFromAnotherThreadReturnsWithOneLineAndWritesNothing) {
  void* handle = dlopen(VELKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto customize = reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(handle, "CustomizeVelkoDisp"));
  ASSERT_NE(customize, nullptr);
  char tmpl[] = "/tmp/velko_host_XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path old = fs::current_path();
  fs::current_path(dir);

  // The call's standard error goes to a file.
  const fs::path errors = dir / "stderr.txt";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, STDERR_FILENO);
  std::thread([&] { customize(0, "p.ini", "u.ini", "d.ini"); }).join();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);

  std::ifstream in(errors, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text,
            "VelkoCustmLib: the customisation dialog cannot be shown: "
            "the host's Qt application runs on another thread than the call\n");
  for (const char* name : {"p.ini", "u.ini", "d.ini"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_EQ(QCoreApplication::instance(), qApp);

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
