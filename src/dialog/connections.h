#pragma once
// The handlers a form object connects to widget events. Each connection
// records its own undo, so that one call drops them all and nothing a widget
// raises while it is being torn down reaches a half-destroyed owner.
#include <functional>
#include <utility>
#include <vector>

namespace velko::dialog {

class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  ~Connections() { DisconnectAll(); }

  // event: a widget's std::function member; it must outlive the connection
  // or be dropped with DisconnectAll first.
  template <class Event, class Handler>
  void Connect(Event& event, Handler&& handler) {
    event = std::forward<Handler>(handler);
    undo_.push_back([&event] { event = nullptr; });
  }

  void DisconnectAll() {
    for (auto& undo : undo_) undo();
    undo_.clear();
  }

 private:
  std::vector<std::function<void()>> undo_;
};

}  // namespace velko::dialog
