#include "lib/display_check.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace velko::lib {

namespace {

constexpr const char* kPlatformInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::vector<std::string> Split(const std::string& list, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(separator, start), list.size());
    if (end > start) out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The platforms Qt tries when QT_QPA_PLATFORM is not set: its default (xcb
// on this system), preceded by wayland in a Wayland session outside GNOME.
std::vector<std::string> SessionDefault() {
  const std::string session = Env("XDG_SESSION_TYPE");
  if (session == "wayland") {
    const std::string desktops = Lower(Env("XDG_CURRENT_DESKTOP")) + ";" + Lower(Env("XDG_SESSION_DESKTOP"));
    if (desktops.find("gnome") == std::string::npos) return {"wayland", "xcb"};
  }
  return {"xcb"};
}

// The folders Qt looks for platform plugins in, in its order.
QStringList PlatformPluginFolders() {
  QStringList folders;
  if (const std::string own = Env("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty())
    folders << QString::fromLocal8Bit(own.c_str());
  for (const std::string& path : Split(Env("QT_PLUGIN_PATH"), ':'))
    folders << QString::fromLocal8Bit(path.c_str()) + "/platforms";
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  return folders;
}

// Whether a platform plugin answers to the name, from the plugins' metadata
// (read from the files, none of them loaded).
bool PluginInstalled(const std::string& name) {
  const QString key = QString::fromStdString(name);
  // Qt names its own plugins libq<name>.so: that file is read first.
  const QString usual = QStringLiteral("libq") + key + QStringLiteral(".so");
  for (const QString& folder : PlatformPluginFolders()) {
    const QDir dir(folder);
    QStringList files = dir.entryList(QDir::Files);
    if (files.removeOne(usual)) files.prepend(usual);
    for (const QString& file : files) {
      const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
      if (!meta.value("IID").toString().startsWith(kPlatformInterface)) continue;
      for (const auto& k : meta.value("MetaData").toObject().value("Keys").toArray())
        if (k.toString().compare(key, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

const char* XcbProblem(int error) {
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return "is not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return "has no such screen";
    case XCB_CONN_ERROR:
      return "cannot be reached or refused the connection (authorisation?)";
    default:
      return "refused the connection";
  }
}

// Empty when the X server of DISPLAY accepts us, as the xcb plugin connects;
// the connection it accepted goes to `accepted`.
std::string XcbRefusal(std::unique_ptr<xcb_connection_t, XcbDisconnect>& accepted) {
  const std::string display = Env("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  int screen = 0;
  std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, &screen));
  const int error = xcb_connection_has_error(connection.get());
  if (error == 0) {
    accepted = std::move(connection);
    return {};
  }
  return "the X display \"" + display + "\" " + XcbProblem(error);
}

// Empty when the Wayland compositor accepts us, as the wayland plugin connects.
// The client library is loaded for the check only: linked in, it would be
// loaded and bound with the library on every call, under any platform.
std::string WaylandRefusal() {
  constexpr const char* kClient = "libwayland-client.so.0";
  void* client = dlopen(kClient, RTLD_NOW | RTLD_LOCAL);
  if (!client) return std::string("the Wayland client library ") + kClient + " cannot be loaded";
  using Connect = void* (*)(const char*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(dlsym(client, "wl_display_connect"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(client, "wl_display_disconnect"));
  void* display = connect && disconnect ? connect(nullptr) : nullptr;
  if (display) disconnect(display);
  dlclose(client);
  if (display) return {};
  const std::string name = Env("WAYLAND_DISPLAY");
  return "the Wayland display \"" + (name.empty() ? std::string("wayland-0") : name) + "\" cannot be reached";
}

// Empty when the entry ("name" or "name:arguments") can start.
std::string Refusal(const std::string& entry, PlatformChoice& choice) {
  const std::string name = Lower(entry.substr(0, entry.find(':')));
  if (name.empty()) return "an empty platform name";
  if (!PluginInstalled(name)) return "no Qt platform plugin \"" + name + "\" is installed";
  if (name == "xcb") return XcbRefusal(choice.xcbConnection);
  if (name.rfind("wayland", 0) == 0) return WaylandRefusal();
  return {};
}

}  // namespace

void XcbDisconnect::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }

PlatformChoice ChoosePlatform() {
  const std::string asked = Env("QT_QPA_PLATFORM");
  const std::vector<std::string> entries = asked.empty() ? SessionDefault() : Split(asked, ';');
  PlatformChoice choice;
  for (const std::string& entry : entries) {
    std::string refusal = Refusal(entry, choice);
    if (refusal.empty()) {
      choice.platform = entry;
      return choice;
    }
    choice.refused.push_back(entry + ": " + refusal);
  }
  if (entries.empty()) choice.refused.push_back("QT_QPA_PLATFORM names no platform");
  return choice;
}

std::string NoPlatformMessage(const PlatformChoice& choice) {
  std::string reasons;
  for (std::size_t i = 0; i < choice.refused.size(); ++i) reasons += (i ? "; " : "") + choice.refused[i];
  return CannotShowMessage(reasons);
}

std::string CannotShowMessage(const std::string& reason) {
  std::string line = "VelkoCustmLib: the customisation dialog cannot be shown: " + reason;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';  // one line, whatever the variables held
  return line + "\n";
}

}  // namespace velko::lib
