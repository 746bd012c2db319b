// The plain widgets, the common widget behaviour, buttons, the rename editor,
// menus and timers.
#include "toolkit/qt/qt_widgets.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "report/error_report.h"
#include "text/resource_text.h"
#include "toolkit/common/edit_rules.h"
#include "toolkit/qt/qt_glyphs.h"
#include "toolkit/qt/qt_group_box.h"
#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_standard_texts.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::qt {

// Backs a form's panels, labels, splitter, buttons, edit, menus and timers with Qt objects, and
// translates between Qt's events and the dialog's own terms. Calls from the dialog arrive at the
// Show and Place methods, which set the Qt widget, with texts converted from code page 932 on the
// way. User input takes the other way: a Qt signal or event handler calls the node, which runs the
// shared core's logic inside Safely, so that nothing is thrown into Qt. Several of these paths
// first ask the form whether it is Dying, because Qt can still deliver events while the form is
// torn down.
dialog::ShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  dialog::ShiftState s;
  s.shift = modifiers & Qt::ShiftModifier;
  s.ctrl = modifiers & Qt::ControlModifier;
  s.alt = modifiers & Qt::AltModifier;
  s.left = buttons & Qt::LeftButton;
  s.right = buttons & Qt::RightButton;
  s.middle = buttons & Qt::MiddleButton;
  return s;
}

// A button other than right or middle, such as a side button, counts as the left one.
dialog::MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return dialog::MouseButton::Right;
  if (b == Qt::MiddleButton) return dialog::MouseButton::Middle;
  return dialog::MouseButton::Left;
}

// Gives the Windows virtual key code of a Qt key, or 0 for a key not listed. Letters and digits
// pass through unchanged because Qt numbers them the same way.
int VirtualKeyOf(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  // F1 is 112 and the rest follow in order in both numberings: F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return dialog::key::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. It becomes a plain Tab here; the Shift is told by
    // the modifiers.
    case Qt::Key_Backtab: return dialog::key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return dialog::key::Enter;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return dialog::key::Escape;
    case Qt::Key_Space: return dialog::key::Space;
    case Qt::Key_PageUp: return dialog::key::PageUp;
    case Qt::Key_PageDown: return dialog::key::PageDown;
    case Qt::Key_End: return dialog::key::End;
    case Qt::Key_Home: return dialog::key::Home;
    case Qt::Key_Left: return dialog::key::Left;
    case Qt::Key_Up: return dialog::key::Up;
    case Qt::Key_Right: return dialog::key::Right;
    case Qt::Key_Down: return dialog::key::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    default: return 0;
  }
}

// Decides when a context menu request may be answered. A point returned means now; nullopt means
// the request waits in pending_ until Released hands it out. A request from the keyboard has no
// pointer position and gives (-1, -1).
std::optional<dialog::Point> ContextRequest::Arrived(QPoint client, bool fromKeyboard) {
  if (fromKeyboard) return dialog::Point{-1, -1};
  // Some platforms send the request when the right button goes down, others when it comes up. With
  // the button still down the point is kept, so the menu comes after the release on both.
  if (QGuiApplication::mouseButtons() & Qt::RightButton) {
    pending_ = client;
    return std::nullopt;
  }
  return dialog::Point{client.x(), client.y()};
}

// Hands out the waiting point once and clears it, so one request cannot open two menus. The result
// is empty for another button, or when nothing waits; a waiting point survives the release of
// another button.
std::optional<QPoint> ContextRequest::Released(dialog::MouseButton button) {
  if (button != dialog::MouseButton::Right) return std::nullopt;
  std::optional<QPoint> at = pending_;
  pending_.reset();
  return at;
}

// ---- QtNode and the shared widget behaviour

QtNode::QtNode(QtForm& form, const dialog::WidgetSpec& desc) : Node(form, desc), form_(&form) {}

void QtNode::Place(const dialog::Rect& b) {
  if (QWidget* w = qwidget()) w->setGeometry(b.left, b.top, b.Width(), b.Height());
}

void QtNode::ShowHint(const std::string& hint) { qwidget()->setToolTip(ToQt(hint)); }

void QtNode::ShowEnabled(bool enabled) { qwidget()->setEnabled(enabled); }

void QtNode::ShowVisible(bool visible) {
  // A sheet is shown by its page control; the window by ShowModal.
  if (desc_.kind == dialog::WidgetKind::TabSheet || desc_.kind == dialog::WidgetKind::Window) return;
  qwidget()->setVisible(visible);
}

void QtNode::ShowFont(const dialog::Font& font) { qwidget()->setFont(ToQFont(font)); }

// Moves the widget to another parent of this toolkit. The cast is checked before anything changes,
// so a foreign parent throws and leaves the widget where it was. The geometry keeps its numbers,
// which now count from the new parent's corner.
template <class I>
void QtWidgetImpl<I>::SetParent(dialog::Widget& parent) {
  auto* p = dynamic_cast<QtNode*>(&parent);
  if (!p) throw dialog::WidgetError("SetParent: not a widget of this toolkit");
  QWidget* w = this->qwidget();
  const QRect g = w->geometry();
  w->setParent(p->qwidget());
  w->setGeometry(g);
  // QWidget::setParent hides the widget, so one that is meant to be visible has to be shown again.
  if (this->visible_) w->show();
  w->raise();
  this->parent_ = p;
  this->setPlacedByDialog();
}

// Throws instead of ignoring the call. Qt's isVisible is also false when an ancestor is hidden, so
// a visible control on a hidden parent throws too.
template <class I>
void QtWidgetImpl<I>::SetFocus() {
  QWidget* w = this->qwidget();
  if (!w->isVisible() || !w->isEnabled()) throw dialog::WidgetError("Cannot focus a disabled or invisible window");
  w->setFocus(Qt::OtherFocusReason);
}

// Asks the window for its focus widget, which Qt remembers even while the window is inactive.
// NodeOf climbs from there to the nearest widget of the form, so focus in an inner Qt child counts
// for the control around it.
template <class I>
bool QtWidgetImpl<I>::Focused() const {
  QWidget* f = this->qwidget()->window()->focusWidget();
  return f && this->form_->NodeOf(f) == this;
}

template <class I>
dialog::Rect QtWidgetImpl<I>::Bounds() const {
  const QRect g = this->qwidget()->geometry();
  // The right and bottom edges are exclusive, while QRect::right() is one pixel less: left 10 and
  // width 50 must give 60, not 59.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// The client area starts at ClientOrigin, and the same margin is taken off the far side: a width
// of 200 with an origin x of 2 leaves 196.
template <class I>
int QtWidgetImpl<I>::ClientWidth() const {
  return this->qwidget()->width() - 2 * this->ClientOrigin().x();
}

template <class I>
int QtWidgetImpl<I>::ClientHeight() const {
  return this->qwidget()->height() - 2 * this->ClientOrigin().y();
}

// Qt maps to the widget's outer corner; taking off ClientOrigin makes the point count from the
// client area. ClientToScreen adds it back before mapping, so the two are inverses.
template <class I>
dialog::Point QtWidgetImpl<I>::ScreenToClient(dialog::Point screen) const {
  const QPoint p = this->qwidget()->mapFromGlobal(QPoint(screen.x, screen.y)) - this->ClientOrigin();
  return {p.x(), p.y()};
}

template <class I>
dialog::Point QtWidgetImpl<I>::ClientToScreen(dialog::Point client) const {
  const QPoint p = this->qwidget()->mapToGlobal(QPoint(client.x, client.y) + this->ClientOrigin());
  return {p.x(), p.y()};
}

// The template's bodies are in this source file alone, so each interface it is used with must be
// instantiated here; a new one left out fails at link time.
template class QtWidgetImpl<dialog::Widget>;
template class QtWidgetImpl<toolkit::RowListView>;
template class QtWidgetImpl<dialog::TabSheet>;
template class QtWidgetImpl<dialog::PageControl>;
template class QtWidgetImpl<dialog::Button>;
template class QtWidgetImpl<dialog::SpeedButton>;
template class QtWidgetImpl<dialog::Edit>;
template class QtWidgetImpl<dialog::Window>;

// ---- Panels, the group box, labels

QtPlain::QtPlain(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent) : QtWidgetImpl(form, desc) {
  switch (desc.kind) {
    case dialog::WidgetKind::GroupBox:
      widget_ = new GroupBoxWidget(parent);
      break;
    case dialog::WidgetKind::Label:
      widget_ = new QLabel(parent);
      // By default a QLabel guesses the format, and a caption that looks like markup would be
      // drawn as rich text instead of literally.
      static_cast<QLabel*>(widget_.data())->setTextFormat(Qt::PlainText);
      break;
    default: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(desc.bevel ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
      widget_ = frame;
    }
  }
}

void QtPlain::ShowCaption(const std::string& caption) {
  if (auto* g = qobject_cast<QGroupBox*>(widget_)) g->setTitle(ToQt(caption));
  if (auto* l = qobject_cast<QLabel*>(widget_)) {
    l->setText(ToQt(caption));
    form_->NameLists();  // a list it names
  }
  // Panels show no caption.
}

// ---- The splitter

namespace {

// Turns a drag into widths for the docked pane. Each move is measured from the press, not from the
// previous move, so errors do not add up: pressed at x 400 with a width of 180, a pointer at 430
// asks for 210.
class SplitterWidget : public QWidget {
 public:
  SplitterWidget(QtForm& form, std::string name, QWidget* parent)
      : QWidget(parent), form_(&form), name_(std::move(name)) {
    setCursor(Qt::SplitHCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // Screen coordinates, because the splitter itself may move during the drag and its local
    // coordinates would move along with it.
    startX_ = e->globalPosition().toPoint().x();
    startWidth_ = form_->DockedWidthLeftOf(name_);
    dragging_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    // The panes follow the pointer while it moves.
    const int dx = e->globalPosition().toPoint().x() - startX_;
    Safely("SplitterMove", [&] { form_->DragSplitterTo(name_, startWidth_ + dx); });
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  QtForm* form_;
  std::string name_;
  bool dragging_ = false;
  int startX_ = 0, startWidth_ = 0;
};

}  // namespace

QtSplitter::QtSplitter(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : QtWidgetImpl(form, desc), widget_(new SplitterWidget(form, desc.name, parent)) {}

// ---- Buttons

QtButton::QtButton(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : QtWidgetImpl(form, desc), button_(new QPushButton(parent)) {
  // Enter must not press a button the dialog did not make the default.
  button_->setAutoDefault(false);
  button_->setDefault(false);
  if (desc.glyph != dialog::Glyph::None) {
    button_->setIcon(GlyphIcon(desc.glyph));
    button_->setIconSize(QSize(16, 16));
  }
  if (desc.accessibleName) button_->setAccessibleName(ToQt(desc.accessibleName->sjis()));
  if (desc.accessibleDescription) button_->setAccessibleDescription(ToQt(desc.accessibleDescription->sjis()));
  QObject::connect(button_, &QPushButton::clicked, [this] { Press(); });
}

QWidget* QtButton::qwidget() const { return button_; }

void QtButton::ShowCaption(const std::string& caption) { button_->setText(ToQt(caption)); }

// Both a mouse click and a press from code come through here. False means the button could not
// take the press: the form is dying, or the button is disabled or not on view, which includes a
// hidden parent. True says only that the click was run, not that the window closed.
bool QtButton::Press() {
  if (form_->Dying() || !button_->isEnabled() || !button_->isVisible()) return false;
  QtWindow& window = form_->qtWindow();
  Safely(desc_.name.c_str(),
         [&] { toolkit::ClickThenClose(*this, desc_.modalResult, window, window.closeRequests()); });
  return true;
}

QtSpeedButton::QtSpeedButton(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : SpeedButtonCore(form, desc), button_(new QToolButton(parent)) {
  // Group index 0 is a plain push button; any other index can stay down.
  button_->setCheckable(desc.groupIndex != 0);
  // A speed button never takes the keyboard focus from the control that has it.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  if (desc.glyph != dialog::Glyph::None) {
    button_->setIcon(GlyphIcon(desc.glyph));
    button_->setIconSize(QSize(21, 21));
  }
  QObject::connect(button_, &QToolButton::clicked, [this] {
    // Qt has toggled the button already; the group's rules decide instead.
    if (!form_->Dying()) Safely(desc_.name.c_str(), [&] { Click(); });
  });
}

QWidget* QtSpeedButton::qwidget() const { return button_; }

// The button shows only an icon, so the hint also serves as the name assistive tools read.
void QtSpeedButton::ShowHint(const std::string& hint) {
  QtNode::ShowHint(hint);
  button_->setAccessibleName(ToQt(hint));
}

// setChecked does not emit clicked, so showing the state here does not lead back into Click.
void QtSpeedButton::ShowDown(bool down) {
  if (button_->isCheckable()) button_->setChecked(down);
}

// ---- The rename editor

namespace {

// The Qt side of the edit. Key presses are reported to the owner first, and then QLineEdit changes
// the text, which reaches the owner again through textEdited.
class EditLine : public QLineEdit {
 public:
  EditLine(QtEdit& owner, QtForm& form, QWidget* parent) : QLineEdit(parent), owner_(&owner), form_(&form) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      owner_->UserKeyPress(13);
      // Enter ends here. Passed on, it would travel from the line edit to the QDialog, which
      // presses its default button.
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Escape) {
      // Esc keeps its meaning for the whole dialog: the Cancel button.
      if (e->modifiers() != Qt::NoModifier || !form_->PressCancel()) owner_->UserKeyPress(27);
      e->accept();
      return;
    }
    if (e->key() == Qt::Key_Backspace) {
      owner_->UserKeyPress(8);
    } else if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Ctrl and Alt combinations are commands, not typing, and are not reported as characters.
      KeyPresses(e->text());
    }
    QLineEdit::keyPressEvent(e);
  }
  // An input method delivers finished text without ordinary key events, so the committed string is
  // reported here. Text still being composed has an empty commit string and reports nothing.
  void inputMethodEvent(QInputMethodEvent* e) override {
    KeyPresses(e->commitString());
    QLineEdit::inputMethodEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    QMenu* menu = createStandardContextMenu();
    RetextEditMenu(*menu);
    // popup() returns at once while the menu is still open, so no one here can delete it
    // afterwards; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // A box or a menu over the dialog does not take the focus from the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    owner_->FocusLost();
  }

 private:
  // One key press a code page 932 byte, as the text arrives.
  void KeyPresses(const QString& typed) {
    // Keys such as the arrows bring no text, and control characters are not typing. CanHold must
    // come before FromQt, which throws for a character the code page lacks.
    if (typed.isEmpty() || typed[0].unicode() < 0x20 || !CanHold(typed)) return;
    // A double-byte character makes two calls: "あ" arrives as 0x82, then 0xA0.
    for (char c : FromQt(typed)) owner_->UserKeyPress(c);
  }
  QtEdit* owner_;
  QtForm* form_;
};

}  // namespace

QtEdit::QtEdit(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : EditCore(form, desc), edit_(new EditLine(*this, form, parent)) {
  edit_->setFrame(false);
  // textEdited is emitted for the user's changes but not for setText, so ShowText and RestoreText
  // do not come back as edits.
  QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString& t) { UserEdited(t); });
}

QWidget* QtEdit::qwidget() const { return edit_; }

void QtEdit::ShowText(const std::string& text) { edit_->setText(ToQt(text)); }

// setText moves the cursor to the end, so its place is saved and put back, limited to the new
// length: a cursor at 8 in a text restored to 5 characters lands at 5.
void QtEdit::RestoreText(const std::string& text) {
  const int cursor = edit_->cursorPosition();
  edit_->setText(ToQt(text));
  edit_->setCursorPosition(std::min(cursor, static_cast<int>(edit_->text().size())));
}

// Passes on the whole text after the change, or nullopt when it holds a character code page 932
// cannot encode; converting that would throw.
void QtEdit::UserEdited(const QString& typed) {
  Safely("EditInput", [&] { Edited(CanHold(typed) ? std::optional(FromQt(typed)) : std::nullopt); });
}

void QtEdit::UserKeyPress(char key) {
  if (!form_->Dying()) Safely(desc_.name.c_str(), [&] { KeyPressed(key); });
}

// Hiding or deleting a focused widget can itself take the focus away, so a dying form is kept from
// running the dialog's code here.
void QtEdit::FocusLost() {
  if (!form_->Dying()) Safely(desc_.name.c_str(), [&] { FocusLeft(); });
}

// ---- Menus

QtMenuItem::QtMenuItem(const dialog::MenuItemSpec& desc, QAction* action) : MenuItemCore(desc), action_(action) {
  ShowCaption();
}

void QtMenuItem::ShowVisible() {
  if (action_) action_->setVisible(Visible());
}

// Can be called again when the caption changes, and an item may turn into a separator or back;
// each branch therefore sets the separator flag explicitly.
void QtMenuItem::ShowCaption() {
  if (!action_) return;
  if (IsSeparator()) {
    action_->setSeparator(true);
    action_->setText(QString());
    return;
  }
  action_->setSeparator(false);
  // The shortcut is shown beside the item but no key ever dispatches it: it
  // is bound to the menu alone, which never holds the focus. Kept out of the
  // text, it is no part of the item's accessible name.
  action_->setText(ToQt(Caption()));
  action_->setShortcutContext(Qt::WidgetShortcut);
  action_->setShortcutVisibleInContextMenu(true);
  // PortableText reads the English key names whatever the user's locale. An empty text gives an
  // empty sequence, and no key is shown.
  action_->setShortcut(QKeySequence(QString::fromStdString(ShortcutText()), QKeySequence::PortableText));
}

QtPopupMenu::QtPopupMenu(QtForm& form, const dialog::MenuSpec& desc, QWidget* owner)
    : PopupMenuCore(desc), form_(&form), menu_(new QMenu(owner)) {
  menu_->setFont(ToQFont(form.tree().font));
  // Each item is tied to its own new action, in the order of the spec. The action starts with no
  // text; the item's constructor fills it in.
  for (const dialog::MenuItemSpec& item : desc.items) Add(std::make_unique<QtMenuItem>(item, menu_->addAction(QString())));
}

// The owner widget may have deleted the menu already as its child. The pointer then reads null,
// and deleting null does nothing.
QtPopupMenu::~QtPopupMenu() { delete menu_.data(); }

// Opens the menu at a screen position and waits for the choice. Returns null when the menu is
// gone, is dismissed, or the chosen action belongs to none of the visible items.
QtMenuItem* QtPopupMenu::Track(const std::vector<QtMenuItem*>& visible, dialog::Point screen) {
  // The hidden items' actions are hidden: the menu shows the visible ones.
  if (!menu_) return nullptr;
  QAction* chosen = menu_->exec(QPoint(screen.x, screen.y));
  // exec() runs an event loop of its own, in which the form may have begun to close down; a choice
  // made then is dropped.
  if (!chosen || form_->Dying()) return nullptr;
  for (QtMenuItem* item : visible)
    if (item->action() == chosen) return item;
  return nullptr;
}

// ---- Timers

QtTimer::QtTimer(const dialog::TimerSpec& desc) : TimerCore(desc), timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(false);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
  // Last, because arming needs the QTimer made and its timeout connected.
  ArmAsDesigned();
}

QtTimer::~QtTimer() { timer_->stop(); }

// Starting a running QTimer restarts it with the new interval. It then fires repeatedly until
// Disarm.
void QtTimer::Arm(int milliseconds) { timer_->start(milliseconds); }

void QtTimer::Disarm() { timer_->stop(); }

bool QtTimer::Running() const { return timer_->isActive(); }

}  // namespace velko::qt
