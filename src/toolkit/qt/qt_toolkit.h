#pragma once
// The real window: the dialog's form as Qt 6 Widgets. Needs a QApplication.
//
// Two environment variables serve documentation and tests (nothing else in
// the library reads the environment):
//   VELKO_SCREENSHOT=file.png  a shown window saves a picture of itself once
//                              it is laid out and painted, then closes as
//                              Cancel does;
//   VELKO_AUTOCLOSE=ms         a shown window gets the Esc key ms after it
//                              appeared, and again every ms while it (or a
//                              box over it) is still open.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/layout.h"
#include "dialog/widgets.h"
#include "report/message_box.h"
#include "toolkit/qt/qt_widgets.h"

class QDialog;
class QWidget;

namespace velko::qt {

class FormDialog;

// Message boxes as QMessageBox, owned by the dialog window.
class QtMessageBoxes : public report::MessageBoxPort {
 public:
  explicit QtMessageBoxes(QtForm& form) : form_(&form) {}
  report::Answer Show(const report::MessageBoxRequest& request) override;

 private:
  QtForm* form_;
};

class QtSystem : public dialog::System {
 public:
  explicit QtSystem(QtForm& form);
  std::uint32_t TickCount() override;
  dialog::Point CursorPos() override;
  void SetCapture(dialog::Widget& widget) override;
  void ReleaseCapture() override;
  report::MessageBoxPort& MessageBoxes() override { return boxes_; }

  // Tests may run the clock themselves.
  void SetTickSource(std::function<std::uint32_t()> source) { ticks_ = std::move(source); }
  QWidget* Captured() const { return captured_; }

 private:
  QtMessageBoxes boxes_;
  std::function<std::uint32_t()> ticks_;
  QPointer<QWidget> captured_;
};

class QtWindow : public QtWidgetImpl<dialog::Window> {
 public:
  QtWindow(QtForm& form, const dialog::WidgetSpec& desc);
  ~QtWindow() override;
  QWidget* qwidget() const override;

  dialog::ModalResult ShowModal() override;
  void Close(dialog::ModalResult result) override;
  bool LoadIcon(const std::string& path) override;
  dialog::Widget* FocusedControl() const override;
  void ShowCaption(const std::string& caption) override;

  // The outer frame on the screen.
  dialog::Rect Bounds() const override;
  void Place(const dialog::Rect& bounds) override;
  int ClientWidth() const override;
  int ClientHeight() const override;

  // ---- From the Qt dialog, and for tests
  QDialog* dialog() const;
  void Shown();                   // raises OnShow once per showing
  bool PressCancel();             // the Esc key: presses the Cancel button when it can take it
  int CloseRequests() const { return closeRequests_; }
  void CloseBox();                // the window's close box
  bool SaveScreenshot(const std::string& path);  // false when it could not be written
  dialog::ModalResult Result() const { return result_; }
  bool Closing() const { return closing_; }

 private:
  void StartTestAids();
  QPointer<QDialog> dialog_;
  dialog::ModalResult result_ = dialog::ModalResult::None;
  bool shownRaised_ = false;
  bool closing_ = false;
  int closeRequests_ = 0;
};

class QtForm : public dialog::FormInstance {
 public:
  explicit QtForm(const dialog::FormTree& tree);
  ~QtForm() override;

  dialog::Window& window() override { return *window_; }
  dialog::Widget* Find(const std::string& name) override;
  dialog::PopupMenu* FindMenu(const std::string& name) override;
  dialog::Timer* FindTimer(const std::string& name) override;
  dialog::System& system() override { return *system_; }

  // ---- For the widgets and tests
  QtWindow& qtWindow() { return *window_; }
  QtSystem& qtSystem() { return *system_; }
  QDialog* dialog() const { return window_->dialog(); }
  const dialog::FormTree& tree() const { return tree_; }
  QtNode* Node(const std::string& name) const;
  QtNode* NodeOf(const QWidget* widget) const;  // the widget or its nearest ancestor of the form
  template <class T>
  T& Get(const std::string& name) {
    auto* w = dynamic_cast<T*>(Find(name));
    if (!w) throw std::logic_error("no widget " + name + " of the asked kind");
    return *w;
  }
  QtPopupMenu& Menu(const std::string& name);
  QtTimer& TimerNamed(const std::string& name);

  void ApplyLayout();
  const dialog::LayoutState& layoutState() const { return layout_; }
  // A splitter drag: the docked panel left of it gets the width (clamped).
  void DragSplitter(const std::string& splitter, int requestedWidth);
  int DockedWidthLeftOf(const std::string& splitter) const;
  bool PressCancel() { return window_->PressCancel(); }
  bool Dying() const { return dying_; }
  std::uint64_t NextRowId() { return ++rowIds_; }

 private:
  void Build();
  void Register(std::unique_ptr<QtNode> node, QWidget* widget);

  dialog::FormTree tree_;
  std::unique_ptr<QtSystem> system_;
  QtWindow* window_ = nullptr;
  std::vector<std::unique_ptr<QtNode>> nodes_;
  std::map<std::string, QtNode*> byName_;
  std::map<const QWidget*, QtNode*> byWidget_;
  std::vector<std::unique_ptr<QtPopupMenu>> menus_;
  std::vector<std::unique_ptr<QtTimer>> timers_;
  dialog::LayoutState layout_;
  bool dying_ = false;
  inline static std::uint64_t rowIds_ = 0;  // never reused while the library is loaded
};

class QtToolkit : public dialog::Toolkit {
 public:
  std::unique_ptr<dialog::FormInstance> CreateForm(const dialog::FormTree& tree) override;
};

}  // namespace velko::qt
