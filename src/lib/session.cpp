#include "lib/session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "dialog/frm_custom.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::lib {

namespace {

void Swallow(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's messages are kept from the host for the length of one call.
class QuietQt {
 public:
  QuietQt() : previous_(qInstallMessageHandler(Swallow)) {}
  ~QuietQt() { qInstallMessageHandler(previous_); }
  QuietQt(const QuietQt&) = delete;
  QuietQt& operator=(const QuietQt&) = delete;

 private:
  QtMessageHandler previous_;
};

bool CanConnect(const std::string& path, bool abstract) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof(addr.sun_path)) {
    ::close(fd);
    return false;
  }
  std::memcpy(addr.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
  ::close(fd);
  return ok;
}

// Creating a Qt application without a display ends the process, the host's
// with it: look first. QT_QPA_PLATFORM, when given, is taken as it is.
bool DisplayReachable() {
  if (std::getenv("QT_QPA_PLATFORM")) return true;
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return true;
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) return false;
  std::string display(d);
  if (display.rfind("unix:", 0) == 0) display.erase(0, 4);
  if (display.empty() || display[0] != ':') return true;  // a remote display: Qt will see
  const std::string number = display.substr(1, display.find('.') - 1);
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return CanConnect(socket, true) || CanConnect(socket, false);
}

// The host's QApplication when it has one, else one of our own for the call.
class ApplicationScope {
 public:
  ApplicationScope() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
      app_ = qobject_cast<QApplication*>(existing);
      // Widgets need a QApplication, on its own thread.
      if (app_ && app_->thread() != QThread::currentThread()) app_ = nullptr;
      if (app_) {
        // Our window closing must not end the host's event loop.
        quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
      }
      return;
    }
    if (!DisplayReachable()) return;
    static int argc = 1;
    static char name[] = "VelkoCustmLib";
    static char* argv[] = {name, nullptr};
    owned_ = std::make_unique<QApplication>(argc, argv);
    app_ = owned_.get();
  }
  ~ApplicationScope() {
    if (app_ && !owned_) QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    owned_.reset();
  }
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;
  bool ready() const { return app_ != nullptr; }

 private:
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

}  // namespace

void Customize(std::uint32_t window, const char* propIni, const char* unusedIni, const char* dirIni) noexcept {
  try {
    QuietQt quiet;
    ApplicationScope app;
    if (!app.ready()) return;
    qt::QtToolkit toolkit;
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

}  // namespace velko::lib
