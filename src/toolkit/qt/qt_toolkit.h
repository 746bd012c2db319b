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
#include "dialog/widgets.h"
#include "report/message_box.h"
#include "toolkit/common/buttons.h"
#include "toolkit/common/form_core.h"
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
  int CloseRequests() const { return requests_.Count(); }
  const toolkit::CloseRequests& closeRequests() const { return requests_; }
  void CloseBox();                // the window's close box
  bool SaveScreenshot(const std::string& path);  // false when it could not be written
  dialog::ModalResult Result() const { return requests_.Result(); }
  bool Closing() const { return requests_.Allowed(); }

 private:
  void StartTestAids();
  QPointer<QDialog> dialog_;
  toolkit::CloseRequests requests_;
  bool shownRaised_ = false;
};

class QtForm : public toolkit::FormCore {
 public:
  // fontForApplication: the font of the form's edit box (else the form's
  // font) becomes the application's default before any widget is made (see
  // QtToolkit).
  explicit QtForm(const dialog::FormTree& tree, bool fontForApplication = false);
  ~QtForm() override;

  dialog::Window& window() override { return *window_; }
  dialog::System& system() override { return *system_; }

  // ---- For the widgets and tests
  QtWindow& qtWindow() { return *window_; }
  QtSystem& qtSystem() { return *system_; }
  QDialog* dialog() const { return window_->dialog(); }
  QtNode* Node(const std::string& name) const { return static_cast<QtNode*>(NodeNamed(name)); }
  QtNode* NodeOf(const QWidget* widget) const;  // the widget or its nearest ancestor of the form
  QtPopupMenu& Menu(const std::string& name) { return MenuAs<QtPopupMenu>(name); }
  QtTimer& TimerNamed(const std::string& name) { return TimerAs<QtTimer>(name); }

  bool Dying() const { return dying_; }
  // Each list is known to assistive tools by the caption of the sheet or box
  // it is on; `within`: only the lists on that widget, whose caption changed.
  void NameLists(const toolkit::Node* within = nullptr);
  // The window's show handler has run: the page controls shown make their
  // tabs now, with the captions it gave them; the others when first shown.
  void ShowHandled();
  bool TabsDue() const { return tabsDue_; }

 protected:
  std::unique_ptr<toolkit::Node> MakeWindow(const dialog::WidgetSpec& desc) override;
  std::unique_ptr<toolkit::Node> MakeWidget(const dialog::WidgetSpec& desc, toolkit::Node& parent) override;
  std::unique_ptr<dialog::PopupMenu> MakeMenu(const dialog::MenuSpec& desc) override;
  std::unique_ptr<dialog::Timer> MakeTimer(const dialog::TimerSpec& desc) override;
  bool ClientSize(int& width, int& height) const override;

 private:
  std::unique_ptr<toolkit::Node> Known(std::unique_ptr<QtNode> node);

  std::unique_ptr<QtSystem> system_;
  QtWindow* window_ = nullptr;
  std::map<const QWidget*, QtNode*> byWidget_;
  // Found here rather than among all the nodes with a cast each: the lists
  // are renamed with every sheet caption.
  std::vector<QtListView*> lists_;
  std::vector<QtPageControl*> pageControls_;
  bool dying_ = false;
  bool tabsDue_ = false;
};

class QtToolkit : public dialog::Toolkit {
 public:
  // applicationIsOurs: the QApplication was made for this dialog alone, so
  // its default font may be one of the form's. A line edit lays out its empty
  // text in the application's font before it takes its own: with the edit
  // box's font as the default, that layout loads no face and size that
  // nothing shows. Message boxes and tooltips show the form's face too.
  explicit QtToolkit(bool applicationIsOurs = false) : applicationIsOurs_(applicationIsOurs) {}
  std::unique_ptr<dialog::FormInstance> CreateForm(const dialog::FormTree& tree) override;

 private:
  bool applicationIsOurs_;
};

}  // namespace velko::qt
