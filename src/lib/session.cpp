#include "lib/session.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWindow>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "dialog/frm_custom.h"
#include "lib/application_thread.h"
#include "lib/display_check.h"
#include "lib/qt_messages.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::lib {

namespace {

// The host's standard error gets one line when the dialog cannot be shown.
void Refuse(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// The host's QApplication when it has one, else one of our own for the call.
class ApplicationScope {
 public:
  ApplicationScope() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
      // Widgets need a QApplication, and only its own thread may use them.
      app_ = qobject_cast<QApplication*>(existing);
      if (!app_) {
        Refuse(CannotShowMessage("the host's Qt application is not a QApplication, which widgets need"));
      } else if (app_->thread() != QThread::currentThread()) {
        app_ = nullptr;
        Refuse(CannotShowMessage("the host's Qt application runs on another thread than the call"));
      } else {
        // Our window closing must not end the host's event loop.
        quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
      }
      return;
    }
    // Qt ends the process when its platform cannot start: try it first, and
    // start Qt on exactly the platform that was tried. The check's own X
    // connection is let go at the end of this scope, once Qt has its own.
    const PlatformChoice choice = ChoosePlatform();
    if (choice.platform.empty()) {
      Refuse(NoPlatformMessage(choice));
      return;
    }
    platform_ = choice.platform;
    argv_ = {name_, option_, platform_.data(), nullptr};
    argc_ = 3;
    owned_ = std::make_unique<QApplication>(argc_, argv_.data());
    app_ = owned_.get();
  }
  ~ApplicationScope() {
    if (app_ && !owned_) QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    owned_.reset();
  }
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;
  bool ready() const { return app_ != nullptr; }
  bool ours() const { return owned_ != nullptr; }

 private:
  // Qt keeps argc and argv for the life of the application.
  char name_[14] = "VelkoCustmLib";
  char option_[10] = "-platform";
  std::string platform_;
  std::array<char*, 4> argv_{};
  int argc_ = 0;
  std::unique_ptr<QApplication> owned_;
  QApplication* app_ = nullptr;
  bool quitOnLastWindowClosed_ = true;
};

std::string HostExeFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The dialog belongs to the host's native window; when that fails the
// dialog simply stands alone.
std::unique_ptr<QWindow> AttachToHost(dialog::TFrmCustom& frm, std::uint32_t window) {
  if (window == 0) return nullptr;
  std::unique_ptr<QWindow> host(QWindow::fromWinId(static_cast<WId>(window)));
  if (!host) return nullptr;
  auto* form = dynamic_cast<qt::QtForm*>(&frm.form());
  if (!form) return nullptr;
  QDialog* dlg = form->dialog();
  dlg->winId();  // gives the dialog its native window
  if (QWindow* own = dlg->windowHandle()) own->setTransientParent(host.get());
  return host;
}

// The call on the thread its application lives on.
void CustomizeHere(std::uint32_t window, const char* propIni, const char* unusedIni, const char* dirIni) noexcept {
  try {
    QtMessagesToHost messages;
    ApplicationScope app;
    if (!app.ready()) return;
    qt::QtToolkit toolkit(app.ours());
    std::unique_ptr<QWindow> host;  // outlives the dialog that is transient for it
    try {
      // Null names are empty names.
      store::FileNames files{propIni ? propIni : "", unusedIni ? unusedIni : "", dirIni ? dirIni : ""};
      dialog::TFrmCustom frm(toolkit, std::move(files), HostExeFolder());
      try {
        host = AttachToHost(frm, window);
      } catch (...) {
        // shown without an owner
      }
      frm.ShowModal();
    } catch (...) {
      // The dialog is freed on the way out; nothing crosses into the host.
    }
  } catch (...) {
  }
}

}  // namespace

void Customize(std::uint32_t window, const char* propIni, const char* unusedIni, const char* dirIni) noexcept {
  try {
    RunOnApplicationThread([&] { CustomizeHere(window, propIni, unusedIni, dirIni); });
  } catch (const std::exception& e) {
    Refuse(CannotShowMessage(std::string("the library's thread cannot be started: ") + e.what()));
  } catch (...) {
  }
}

}  // namespace velko::lib
