// The form: the dialog window built from the widget tree, placed by the
// shared layout on every resize; the system services; the message boxes.
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>

#include "toolkit/common/accessible_names.h"
#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_standard_texts.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/qt/qt_list_accessible.h"
#include "toolkit/qt/qt_window_icon.h"

namespace velko::qt {

namespace {

int CodeOf(dialog::ModalResult r) {
  switch (r) {
    case dialog::ModalResult::Ok: return 1;
    case dialog::ModalResult::Cancel: return 2;
    default: return 0;
  }
}

// The font of the form's first edit box, else the form's own.
dialog::Font ApplicationFont(const dialog::FormTree& tree) {
  for (const dialog::WidgetSpec& w : tree.widgets)
    if (w.kind == dialog::WidgetKind::Edit && w.hasFont) return w.font;
  return tree.font;
}

}  // namespace

class FormDialog : public QDialog {
 public:
  explicit FormDialog(QtWindow& owner)
      : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
        owner_(&owner) {
    setSizeGripEnabled(false);
    // The form's keys come before the focused control's, whichever it is.
    QApplication::instance()->installEventFilter(this);
  }

  // QDialog's own ways of dismissing end here. Going through CloseBox() lets the dialog stay open
  // when requests_.Ask() refuses.
  void reject() override { owner_->CloseBox(); }

 protected:
  bool eventFilter(QObject* target, QEvent* e) override {
    // The filter is installed on the application, so it sees events of objects outside this dialog
    // too. The widget test must come before the cast below, and the Dying() test keeps keys away
    // from a form being torn down.
    if (e->type() != QEvent::KeyPress || !target->isWidgetType() || owner_->form().Dying()) return false;
    auto* widget = static_cast<QWidget*>(target);
    // Message boxes and popup menus are windows of their own and keep their keys.
    if (widget->window() != this) return false;
    bool used = false;
    Safely("FormKeyDown", [&] { used = FormKey(*widget, *static_cast<QKeyEvent*>(e)); });
    return used;
  }
  // Returning true uses the key up, and the target does not see it. Plain and shifted Tab go to
  // the focus order, while Ctrl+Tab and Alt+Tab fall through to SwitchPageByKey(). The keypad flag
  // is dropped so that keypad keys compare like the main ones.
  bool FormKey(QWidget& target, const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    toolkit::FormCore& form = owner_->form();
    if ((e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
      return form.MoveFocusByTab(e.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
    }
    const dialog::ShiftState shift = ShiftFrom(mods, QGuiApplication::mouseButtons());
    if (form.SwitchPageByKey(VirtualKeyOf(e.key()), shift)) return true;
    // Shift+F10 asks for the menu as the menu key does.
    if (e.key() == Qt::Key_F10 && mods == Qt::ShiftModifier) {
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), target.mapToGlobal(QPoint(0, 0)));
      QApplication::sendEvent(&target, &request);
      return true;
    }
    return false;
  }

  // Gets keys that neither the filter nor the focused control used up. Plain Esc and Enter are
  // accepted here, because QDialog would otherwise reject the dialog or click an auto-default
  // button by its own rules.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      owner_->PressCancel();
      e->accept();
      return;
    }
    // No default button: Enter presses the focused button, if any, and nothing else.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      auto* button = qobject_cast<QPushButton*>(focusWidget());
      // Enter with Shift, Ctrl or Alt presses nothing, yet is still accepted below. The keypad's
      // Enter carries KeypadModifier, so that flag is left out of the test.
      if (button && button->isEnabled() && button->isVisible() &&
          (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        button->click();
      e->accept();
      return;
    }
    QDialog::keyPressEvent(e);
  }
  // A close that comes from the window system is first refused and turned into a CloseBox()
  // request; the event is let through only while Closing() reports true.
  void closeEvent(QCloseEvent* e) override {
    if (owner_->Closing()) {
      e->accept();
      return;
    }
    e->ignore();
    owner_->CloseBox();
  }
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as when a minimised window is
    // restored, and is not a new showing.
    if (!e->spontaneous()) owner_->Shown();
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    owner_->form().ApplyLayout();
  }

 private:
  QtWindow* owner_;
};

namespace {

// An assistive tool finds the open popup menus among the window's children:
// Qt lists popups nowhere else.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
  // The dialog's own children come first and the visible menus after them, an order that child()
  // and indexOfChild() share. With 10 own children and one open menu, the count is 11 and index 10
  // is the menu.
  int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(Menus().size()); }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const QList<QMenu*> menus = Menus();
    return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - own]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int own = QAccessibleWidget::indexOfChild(child);
    if (own >= 0 || !child) return own;
    const qsizetype menu = Menus().indexOf(qobject_cast<QMenu*>(child->object()));
    return menu < 0 ? -1 : QAccessibleWidget::childCount() + static_cast<int>(menu);
  }

 private:
  QList<QMenu*> Menus() const {
    QList<QMenu*> shown;
    for (QMenu* m : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      if (m->isVisible()) shown << m;
    return shown;
  }
};

// Returning null leaves the object to Qt's other factories. The cast is a dynamic_cast because
// FormDialog has no Q_OBJECT macro, which qobject_cast needs.
QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
  if (QAccessibleInterface* list = ListAccessibleFor(object)) return list;
  auto* dialog = dynamic_cast<FormDialog*>(object);
  return dialog ? new FormAccessible(dialog) : nullptr;
}

// Counts the living QtWindow objects. The step from 0 to 1 installs the factory and the step back
// to 0 removes it, so several forms share one installation.
int g_accessibleWindows = 0;

}  // namespace

// ---- Message boxes

report::Answer QtMessageBoxes::Show(const report::MessageBoxRequest& request) {
  QMessageBox box(form_->dialog());
  box.setIcon(request.icon == report::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information);
  box.setWindowTitle(ToQt(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQtBoxText(request.text));
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  // The second button, No or Cancel, also stands for Esc and the box's close button, so dismissing
  // the box gives the same answer as clicking it.
  auto addPair = [&](QMessageBox::StandardButton one, QMessageBox::StandardButton two) {
    first = box.addButton(one);
    second = box.addButton(two);
    SetStandardText(*first, one);
    SetStandardText(*second, two);
    box.setEscapeButton(second);
  };
  switch (request.buttons) {
    case report::Buttons::YesNo: addPair(QMessageBox::Yes, QMessageBox::No); break;
    case report::Buttons::RetryCancel: addPair(QMessageBox::Retry, QMessageBox::Cancel); break;
    case report::Buttons::Ok:
      first = box.addButton(QMessageBox::Ok);
      SetStandardText(*first, QMessageBox::Ok);
      box.setEscapeButton(first);
      break;
  }
  // Index 1 picks the second button; any other index, or a box with Ok alone, falls back to the
  // first.
  box.setDefaultButton(request.defaultButton == 1 && second ? second : first);
  box.exec();
  const bool firstClicked = box.clickedButton() == first;
  switch (request.buttons) {
    case report::Buttons::YesNo: return firstClicked ? report::Answer::Yes : report::Answer::No;
    case report::Buttons::RetryCancel: return firstClicked ? report::Answer::Retry : report::Answer::Cancel;
    case report::Buttons::Ok: break;
  }
  return report::Answer::Ok;
}

// ---- System

QtSystem::QtSystem(QtForm& form) : boxes_(form) {}

std::uint32_t QtSystem::TickCount() {
  if (ticks_) return ticks_();
  using namespace std::chrono;
  // Cut to 32 bits, so the count wraps after 2^32 ms, about 49.7 days. Unsigned subtraction of two
  // readings still gives the right interval across one wrap; comparing them with < does not.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

dialog::Point QtSystem::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// A widget without a capture target leaves the present capture as it is. The old grab is released
// before another widget takes over. Qt lets only visible widgets grab the mouse, so a hidden
// target is recorded in captured_ without a grab.
void QtSystem::SetCapture(dialog::Widget& widget) {
  auto* node = dynamic_cast<QtNode*>(&widget);
  QWidget* target = node ? node->CaptureTarget() : nullptr;
  if (!target) return;
  if (captured_ && captured_ != target) captured_->releaseMouse();
  if (target->isVisible()) target->grabMouse();
  captured_ = target;
}

void QtSystem::ReleaseCapture() {
  if (captured_) captured_->releaseMouse();
  captured_ = nullptr;
}

// ---- The window

QtWindow::QtWindow(QtForm& form, const dialog::WidgetSpec& desc)
    : QtWidgetImpl(form, desc), dialog_(new FormDialog(*this)) {
  // Only while a window lives: the host may unload the library afterwards.
  if (g_accessibleWindows++ == 0) QAccessible::installFactory(FormAccessibleFactory);
  // The host's icon file replaces it when there is one (LoadIcon).
  dialog_->setWindowIcon(BuiltInWindowIcon());
}

QtWindow::~QtWindow() {
  delete dialog_;
  if (--g_accessibleWindows == 0) QAccessible::removeFactory(FormAccessibleFactory);
}

QWidget* QtWindow::qwidget() const { return dialog_; }

QDialog* QtWindow::dialog() const { return dialog_; }

void QtWindow::ShowCaption(const std::string& caption) { dialog_->setWindowTitle(ToQt(caption)); }

dialog::Rect QtWindow::Bounds() const {
  const QRect g = dialog_->frameGeometry();
  // The right and bottom edges are exclusive, but QRect::right() is left + width - 1. Left 100 and
  // width 50 must give 150, where right() would give 149.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// b is the outer rectangle. move() takes a position that includes the frame, but resize() a size
// without it, so the frame is subtracted. A hidden dialog may not have its real frame yet, so the
// design's is used: outer 400 by 300 with client 384 by 261 makes it 16 by 39.
void QtWindow::Place(const dialog::Rect& b) {
  const dialog::FormTree& t = form_->tree();
  QSize frame = dialog_->frameGeometry().size() - dialog_->size();
  if (!dialog_->isVisible()) frame = QSize(t.outerWidth - t.clientWidth, t.outerHeight - t.clientHeight);
  dialog_->move(b.left, b.top);
  dialog_->resize(b.Width() - frame.width(), b.Height() - frame.height());
}

int QtWindow::ClientWidth() const { return dialog_->width(); }

int QtWindow::ClientHeight() const { return dialog_->height(); }

// requests_ is reset before exec(), because OnShow runs inside exec() and may already ask to
// close. exec() blocks until the dialog is done; its return value is ignored, and the result is
// read from requests_.
dialog::ModalResult QtWindow::ShowModal() {
  requests_.NewShowing();
  shownRaised_ = false;
  // Centred on the screen.
  if (QScreen* screen = dialog_->screen()) {
    const QRect area = screen->availableGeometry();
    dialog_->move(area.center() - QPoint(dialog_->width() / 2, dialog_->height() / 2));
  }
  dialog_->exec();
  shownRaised_ = false;
  requests_.ShowingEnded();
  return requests_.Result();
}

// Raises OnShow at most once per ShowModal(). shownRaised_ is set before the handler runs, so a
// show event caused by the handler does not raise it again. The page tabs and the test aids wait
// until the handler has run.
void QtWindow::Shown() {
  if (shownRaised_) return;
  shownRaised_ = true;
  Safely("FormShow", [&] {
    if (OnShow) OnShow(*this);
  });
  form_->ShowHandled();
  StartTestAids();
}

// When Ask() refuses, the dialog stays open; otherwise done() ends the exec() in ShowModal().
void QtWindow::Close(dialog::ModalResult result) {
  if (requests_.Ask(*this, result)) dialog_->done(CodeOf(result));
}

bool QtWindow::PressCancel() { return form_->PressCancel(); }

void QtWindow::CloseBox() {
  Safely("FormClose", [&] { Close(dialog::ModalResult::Cancel); });
}

bool QtWindow::LoadIcon(const std::string& path) {
  QImageReader reader(QFile::decodeName(path.c_str()));
  QIcon icon;
  // An icon file holds several sizes; every one that reads goes in.
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) return false;
  dialog_->setWindowIcon(icon);
  return true;
}

dialog::Widget* QtWindow::FocusedControl() const {
  // The Qt focus may sit on an inner part of a control, which NodeOf() traces up to its node.
  // Focus on the dialog itself counts as none.
  QtNode* node = form_->NodeOf(dialog_->focusWidget());
  if (!node || node == this) return nullptr;
  return &node->AsWidget();
}

bool QtWindow::SaveScreenshot(const std::string& path) {
  const QPixmap picture = dialog_->grab();
  return !picture.isNull() && picture.save(QFile::decodeName(path.c_str()), "PNG");
}

void QtWindow::StartTestAids() {
  const QString shot = qEnvironmentVariable("VELKO_SCREENSHOT");
  if (!shot.isEmpty()) {
    // Laid out and painted by then; then closed as the Cancel button does.
    QTimer::singleShot(400, dialog_, [this, shot] {
      SaveScreenshot(QFile::encodeName(shot).toStdString());
      CloseBox();
      // CloseBox() can be refused. Force() then records Cancel as the result, and done() ends the
      // dialog without asking.
      if (dialog_->isVisible()) {
        requests_.Force(dialog::ModalResult::Cancel);
        dialog_->done(CodeOf(dialog::ModalResult::Cancel));
      }
    });
  }
  const int every = qEnvironmentVariableIntValue("VELKO_AUTOCLOSE");
  if (every > 0) {
    auto* timer = new QTimer(dialog_);
    timer->setInterval(every);
    QObject::connect(timer, &QTimer::timeout, dialog_, [this, timer] {
      // The timer belongs to dialog_, which outlives a showing, so it would tick on after the
      // dialog closes if it did not remove itself.
      if (!dialog_->isVisible()) {
        timer->deleteLater();
        return;
      }
      // The Esc key, to the box on top if one is open.
      QWidget* top = QApplication::activeModalWidget();
      if (!top) top = dialog_;
      QWidget* target = top->focusWidget() ? top->focusWidget() : top;
      // postEvent() takes ownership of the events, and Qt drops a queued event when its receiver
      // is destroyed. That matters for the release, since the press may close a box and destroy
      // the target.
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    });
    timer->start();
  }
}

// ---- The form

QtForm::QtForm(const dialog::FormTree& tree, bool fontForApplication)
    : FormCore(tree), system_(std::make_unique<QtSystem>(*this)) {
  InstallFontSubstitutes(tree_.font.face);
  if (fontForApplication) QApplication::setFont(ToQFont(ApplicationFont(tree_)));
  // window_ is set by MakeWindow() during Build(), so the dialog can be used only after this call.
  Build();
  QDialog* dlg = window_->dialog();
  const int frameW = tree_.outerWidth - tree_.clientWidth;
  const int frameH = tree_.outerHeight - tree_.clientHeight;
  // Qt's sizes leave out the frame, while the form's minimum is an outer size. A minimum of 300
  // with outer width 416 and client width 400 becomes 300 - 16 = 284.
  dlg->setMinimumSize(tree_.minOuterWidth - frameW, tree_.minOuterHeight - frameH);
  dlg->resize(tree_.clientWidth, tree_.clientHeight);
  // Qt holds back resize events while a widget is hidden, so the first layout is asked for
  // directly.
  ApplyLayout();
  NameLists();
}

void QtForm::ShowHandled() {
  tabsDue_ = true;
  for (QtPageControl* pages : pageControls_)
    if (pages->qwidget()->isVisible()) pages->MakeTabs();
}

void QtForm::NameLists(const toolkit::Node*) {
  // Names are worked out for all lists together, so the node argument goes unused. names[i]
  // belongs to lists_[i], and the order must stay the same in both.
  const std::vector<const toolkit::Node*> lists(lists_.begin(), lists_.end());
  const std::vector<std::string> names = toolkit::ListNames(*this, lists);
  for (std::size_t i = 0; i < lists_.size(); ++i) lists_[i]->SetAccessibleName(ToQtLiteral(names[i]));
}

// dying_ is set first, so that eventFilter() and ClientSize() turn away calls that Qt makes during
// the teardown. Timers and menus go while the dialog still exists. lists_ and pageControls_ hold
// plain pointers to nodes, so they are emptied before nodes_.
QtForm::~QtForm() {
  dying_ = true;
  system_->ReleaseCapture();
  timers_.clear();
  menus_.clear();
  // The Qt widgets go first (the dialog owns them all), then the nodes.
  if (window_) delete window_->dialog();
  lists_.clear();
  pageControls_.clear();
  nodes_.clear();
}

std::unique_ptr<toolkit::Node> QtForm::Known(std::unique_ptr<QtNode> node) {
  if (QWidget* w = node->qwidget()) byWidget_[w] = node.get();
  return node;
}

std::unique_ptr<toolkit::Node> QtForm::MakeWindow(const dialog::WidgetSpec& desc) {
  auto window = std::make_unique<QtWindow>(*this, desc);
  window_ = window.get();  // the menus are made over it
  return Known(std::move(window));
}

std::unique_ptr<toolkit::Node> QtForm::MakeWidget(const dialog::WidgetSpec& desc, toolkit::Node& parentNode) {
  auto& parent = static_cast<QtNode&>(parentNode);
  QWidget* pw = parent.qwidget();
  switch (desc.kind) {
    case dialog::WidgetKind::ListView: {
      auto list = std::make_unique<QtListView>(*this, desc, pw);
      lists_.push_back(list.get());
      return Known(std::move(list));
    }
    case dialog::WidgetKind::PageControl: {
      auto pages = std::make_unique<QtPageControl>(*this, desc, pw);
      pageControls_.push_back(pages.get());
      return Known(std::move(pages));
    }
    case dialog::WidgetKind::TabSheet:
      return Known(std::make_unique<QtTabSheet>(*this, desc, static_cast<QtPageControl&>(parent)));
    case dialog::WidgetKind::PushButton:
    case dialog::WidgetKind::BitmapButton: return Known(std::make_unique<QtButton>(*this, desc, pw));
    case dialog::WidgetKind::SpeedButton: return Known(std::make_unique<QtSpeedButton>(*this, desc, pw));
    case dialog::WidgetKind::Edit: return Known(std::make_unique<QtEdit>(*this, desc, pw));
    case dialog::WidgetKind::Splitter: return Known(std::make_unique<QtSplitter>(*this, desc, pw));
    default: return Known(std::make_unique<QtPlain>(*this, desc, pw));
  }
}

std::unique_ptr<dialog::PopupMenu> QtForm::MakeMenu(const dialog::MenuSpec& desc) {
  return std::make_unique<QtPopupMenu>(*this, desc, window_->dialog());
}

std::unique_ptr<dialog::Timer> QtForm::MakeTimer(const dialog::TimerSpec& desc) {
  return std::make_unique<QtTimer>(desc);
}

// Climbs to the nearest ancestor in byWidget_, so an inner part of a control finds that control.
// The climb crosses window borders: a message box parented to the dialog leads to the window's
// node.
QtNode* QtForm::NodeOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = byWidget_.find(w);
    if (it != byWidget_.end()) return it->second;
  }
  return nullptr;
}

// Before the window is made and during destruction this reports false and leaves width and height
// untouched.
bool QtForm::ClientSize(int& width, int& height) const {
  if (dying_ || !window_) return false;
  width = window_->dialog()->width();
  height = window_->dialog()->height();
  return true;
}

std::unique_ptr<dialog::FormInstance> QtToolkit::CreateForm(const dialog::FormTree& tree) {
  // The cast also turns away a plain QCoreApplication or QGuiApplication, with which Qt cannot
  // create widgets.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("the Qt toolkit needs a QApplication");
  return std::make_unique<QtForm>(tree, applicationIsOurs_);
}

}  // namespace velko::qt
