#pragma once
// The headless toolkit: forms in memory, a clock that moves only when a test
// says so, a pointer a test places, and message boxes answered from a script.
// The person's gestures are in gestures.h.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "report/message_box.h"
#include "toolkit/common/buttons.h"
#include "toolkit/common/form_core.h"
#include "toolkit/headless/headless_widgets.h"

namespace velko::headless {

// Message boxes: answers come from a queue the test fills; every box shown is
// recorded. With the queue empty a box answers its default button.
class ScriptedMessageBoxes : public report::MessageBoxPort {
 public:
  struct Shown {
    report::MessageBoxRequest request;
    report::Answer answer;
  };
  report::Answer Show(const report::MessageBoxRequest& request) override;

  void Queue(report::Answer answer) { answers_.push_back(answer); }
  // Runs when a box shows, before it is answered (the person reading it).
  void OnShow(std::function<void(const report::MessageBoxRequest&)> run) { onShow_ = std::move(run); }
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }
  const std::vector<Shown>& Boxes() const { return shown_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }
  static report::Answer DefaultAnswer(const report::MessageBoxRequest& request);

 private:
  std::deque<report::Answer> answers_;
  std::vector<Shown> shown_;
  std::function<void(const report::MessageBoxRequest&)> onShow_;
};

struct CaptureEvent {
  bool set;            // false: released
  std::string widget;  // the captured widget's name; empty on release
  bool operator==(const CaptureEvent&) const = default;
};

// One machine: the clock, the pointer, the capture and the boxes, shared by
// every form of a toolkit.
class HeadlessSystem : public dialog::System {
 public:
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(tickBase_ + now_); }
  dialog::Point CursorPos() override { return cursor_; }
  void SetCapture(dialog::Widget& widget) override;
  void ReleaseCapture() override;
  report::MessageBoxPort& MessageBoxes() override { return boxes_; }

  // ---- Test side
  ScriptedMessageBoxes& Boxes() { return boxes_; }
  void SetTickCount(std::uint32_t ticks);  // running timers keep their remaining time
  // Moves the clock on and fires every running timer as it falls due, in due
  // order (ties in creation order); a timer's next tick is counted from this
  // one with the interval it has after the tick.
  void AdvanceTime(int milliseconds);
  std::uint64_t Elapsed() const { return now_; }  // since the system was made
  void SetCursorPos(dialog::Point screen) { cursor_ = screen; }
  dialog::Widget* Captured() const { return captured_; }
  const std::vector<CaptureEvent>& CaptureLog() const { return captureLog_; }

 private:
  friend class HeadlessTimer;
  void Register(HeadlessTimer* timer) { timers_.push_back(timer); }
  void Unregister(HeadlessTimer* timer);

  std::uint64_t now_ = 0;
  std::uint32_t tickBase_ = 1000;
  dialog::Point cursor_;
  dialog::Widget* captured_ = nullptr;
  std::vector<CaptureEvent> captureLog_;
  std::vector<HeadlessTimer*> timers_;
  ScriptedMessageBoxes boxes_;
};

class HeadlessWindow : public WidgetImpl<dialog::Window> {
 public:
  HeadlessWindow(HeadlessForm& form, const dialog::WidgetSpec& desc);

  // OnShow, then the form's modal script (the person inside the loop); the
  // result of the close request that was allowed, None when the script ended
  // without one. Without a script it returns after OnShow.
  dialog::ModalResult ShowModal() override;
  // Asks OnCloseQuery; an allowed request ends the modal loop with the result.
  void Close(dialog::ModalResult result) override;
  bool LoadIcon(const std::string& path) override;  // a file that exists and is not empty
  dialog::Widget* FocusedControl() const override;

  // Outer frame on the screen; the client area lies inside the frame.
  dialog::Rect Bounds() const override { return bounds_; }
  void SetBounds(const dialog::Rect& bounds) override;  // resizes and lays out
  dialog::Rect& outerBounds() { return bounds_; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  dialog::Point ScreenClientOrigin() const override;

  // ---- For the gestures and tests
  bool Showing() const { return showing_; }
  bool Closed() const { return requests_.Allowed(); }
  dialog::ModalResult Result() const { return requests_.Result(); }
  int CloseRequests() const { return requests_.Count(); }
  const toolkit::CloseRequests& closeRequests() const { return requests_; }
  const std::vector<std::string>& IconLoads() const { return iconLoads_; }
  const std::string& Icon() const { return icon_; }

 private:
  bool showing_ = false;
  toolkit::CloseRequests requests_;
  std::vector<std::string> iconLoads_;  // every path asked for
  std::string icon_;                    // the one loaded
};

struct PopupRecord {
  std::string menu;
  dialog::Point screen;
  std::vector<std::string> visibleItems;  // names, in menu order
};

class HeadlessForm : public toolkit::FormCore {
 public:
  HeadlessForm(const dialog::FormTree& tree, std::shared_ptr<HeadlessSystem> system);
  ~HeadlessForm() override;

  dialog::Window& window() override { return *window_; }
  dialog::System& system() override { return *system_; }

  // ---- Test side
  HeadlessSystem& headlessSystem() { return *system_; }
  HeadlessWindow& headlessWindow() { return *window_; }
  HeadlessNode& Node(const std::string& name);  // std::logic_error when there is none
  HeadlessPopupMenu& Menu(const std::string& name) { return MenuAs<HeadlessPopupMenu>(name); }
  HeadlessTimer& TimerNamed(const std::string& name) { return TimerAs<HeadlessTimer>(name); }

  void SetModalScript(std::function<void(HeadlessForm&)> script) { script_ = std::move(script); }

  // Popup menus: at most one is open; it stays open until an item is chosen
  // or it is closed.
  HeadlessPopupMenu* OpenMenu() const { return openMenu_; }
  const std::vector<PopupRecord>& Popups() const { return popups_; }
  void CloseMenu() { openMenu_ = nullptr; }

  // The window's client size; placement by toolkit::ComputeLayout.
  void ResizeClient(int width, int height);

  // ---- Used by the widgets
  HeadlessNode* FocusedNode() const { return focused_; }
  // Moves the keyboard focus; an edit that loses it raises OnExit. strict:
  // focusing a widget that is hidden or disabled fails as it does on the
  // real window.
  void MoveFocus(HeadlessNode* to, bool strict);
  void FocusLeaves(HeadlessNode& subtree);  // the subtree is hidden: focus goes to the window
  void OpenPopup(HeadlessPopupMenu& menu, dialog::Point screen, const std::vector<HeadlessMenuItem*>& visible);
  void RunScript();

 protected:
  std::unique_ptr<toolkit::Node> MakeWindow(const dialog::WidgetSpec& desc) override;
  std::unique_ptr<toolkit::Node> MakeWidget(const dialog::WidgetSpec& desc, toolkit::Node& parent) override;
  std::unique_ptr<dialog::PopupMenu> MakeMenu(const dialog::MenuSpec& desc) override;
  std::unique_ptr<dialog::Timer> MakeTimer(const dialog::TimerSpec& desc) override;
  bool ClientSize(int& width, int& height) const override;

 private:
  friend class HeadlessToolkit;

  std::shared_ptr<HeadlessForm*> lastCell_;  // the toolkit's "form created last"
  std::shared_ptr<HeadlessSystem> system_;
  HeadlessWindow* window_ = nullptr;
  HeadlessNode* focused_ = nullptr;
  HeadlessPopupMenu* openMenu_ = nullptr;
  std::vector<PopupRecord> popups_;
  std::function<void(HeadlessForm&)> script_;
};

class HeadlessToolkit : public dialog::Toolkit {
 public:
  HeadlessToolkit()
      : system_(std::make_shared<HeadlessSystem>()), last_(std::make_shared<HeadlessForm*>(nullptr)) {}
  std::unique_ptr<dialog::FormInstance> CreateForm(const dialog::FormTree& tree) override;

  HeadlessSystem& system() { return *system_; }
  // Given to every form created from now on (the person inside its modal loop).
  void SetModalScript(std::function<void(HeadlessForm&)> script) { script_ = std::move(script); }
  // The form created last, while it lives.
  HeadlessForm* LastForm() const { return *last_; }

 private:
  std::shared_ptr<HeadlessSystem> system_;
  std::function<void(HeadlessForm&)> script_;
  std::shared_ptr<HeadlessForm*> last_;
};

}  // namespace velko::headless
