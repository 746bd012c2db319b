#pragma once
// Which Qt platform the call's own application can start on. Qt ends the
// process (the host's with it) when no platform plugin starts, so the
// platforms are tried here first, the way Qt and its plugins would try them:
// the list in QT_QPA_PLATFORM, else the session's default; for xcb a
// connection to the X server with the user's authorisation, for wayland one
// to the compositor; for any other name its plugin must be installed.
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace velko::lib {

struct XcbDisconnect {
  void operator()(xcb_connection_t* connection) const;
};

struct PlatformChoice {
  std::string platform;              // the first usable entry ("name" or "name:arguments"); empty: none
  std::vector<std::string> refused;  // why each entry before it cannot start, one text each
  // The check's connection to the X server, kept until Qt has its own: an X
  // server that no other client uses resets when its last client leaves,
  // and a connection made meanwhile waits for the reset.
  std::unique_ptr<xcb_connection_t, XcbDisconnect> xcbConnection;
};

PlatformChoice ChoosePlatform();

// The one line the host's standard error gets when no platform can start.
std::string NoPlatformMessage(const PlatformChoice& choice);

// The same line for any other reason the dialog cannot be shown.
std::string CannotShowMessage(const std::string& reason);

}  // namespace velko::lib
