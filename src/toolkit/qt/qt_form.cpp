// The form: the dialog window built from the widget tree, placed by the
// shared layout on every resize; the system services; the message boxes.
#include <QApplication>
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

#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::qt {

namespace {

int CodeOf(dialog::ModalResult r) {
  switch (r) {
    case dialog::ModalResult::Ok: return 1;
    case dialog::ModalResult::Cancel: return 2;
    default: return 0;
  }
}

}  // namespace

class FormDialog : public QDialog {
 public:
  explicit FormDialog(QtWindow& owner)
      : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
        owner_(&owner) {
    setSizeGripEnabled(false);
  }

  void reject() override { owner_->CloseBox(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      owner_->PressCancel();
      e->accept();
      return;
    }
    // No default button: Enter presses nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      e->accept();
      return;
    }
    QDialog::keyPressEvent(e);
  }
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
    if (!e->spontaneous()) owner_->Shown();
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    owner_->form().ApplyLayout();
  }

 private:
  QtWindow* owner_;
};

// ---- Message boxes

report::Answer QtMessageBoxes::Show(const report::MessageBoxRequest& request) {
  QMessageBox box(form_->dialog());
  box.setIcon(request.icon == report::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information);
  box.setWindowTitle(ToQt(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQtBoxText(request.text));
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  if (request.buttons == report::Buttons::YesNo) {
    first = box.addButton(QMessageBox::Yes);
    second = box.addButton(QMessageBox::No);
    box.setEscapeButton(second);
  } else {
    first = box.addButton(QMessageBox::Ok);
    box.setEscapeButton(first);
  }
  box.setDefaultButton(request.defaultButton == 1 && second ? second : first);
  box.exec();
  if (request.buttons == report::Buttons::Ok) return report::Answer::Ok;
  return box.clickedButton() == first ? report::Answer::Yes : report::Answer::No;
}

// ---- System

QtSystem::QtSystem(QtForm& form) : boxes_(form) {}

std::uint32_t QtSystem::TickCount() {
  if (ticks_) return ticks_();
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

dialog::Point QtSystem::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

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
    : QtWidgetImpl(form, desc), dialog_(new FormDialog(*this)) {}

QtWindow::~QtWindow() { delete dialog_; }

QWidget* QtWindow::qwidget() const { return dialog_; }

QDialog* QtWindow::dialog() const { return dialog_; }

void QtWindow::ShowCaption(const std::string& caption) { dialog_->setWindowTitle(ToQt(caption)); }

dialog::Rect QtWindow::Bounds() const {
  const QRect g = dialog_->frameGeometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void QtWindow::Place(const dialog::Rect& b) {
  const dialog::FormTree& t = form_->tree();
  QSize frame = dialog_->frameGeometry().size() - dialog_->size();
  if (!dialog_->isVisible()) frame = QSize(t.outerWidth - t.clientWidth, t.outerHeight - t.clientHeight);
  dialog_->move(b.left, b.top);
  dialog_->resize(b.Width() - frame.width(), b.Height() - frame.height());
}

int QtWindow::ClientWidth() const { return dialog_->width(); }

int QtWindow::ClientHeight() const { return dialog_->height(); }

dialog::ModalResult QtWindow::ShowModal() {
  result_ = dialog::ModalResult::None;
  closing_ = false;
  shownRaised_ = false;
  // Centred on the screen.
  if (QScreen* screen = dialog_->screen()) {
    const QRect area = screen->availableGeometry();
    dialog_->move(area.center() - QPoint(dialog_->width() / 2, dialog_->height() / 2));
  }
  dialog_->exec();
  shownRaised_ = false;
  closing_ = false;
  return result_;
}

void QtWindow::Shown() {
  if (shownRaised_) return;
  shownRaised_ = true;
  Safely("FormShow", [&] {
    if (OnShow) OnShow(*this);
  });
  StartTestAids();
}

void QtWindow::Close(dialog::ModalResult result) {
  ++closeRequests_;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(*this, canClose);
  if (!canClose) return;
  result_ = result;
  closing_ = true;
  dialog_->done(CodeOf(result));
}

bool QtWindow::PressCancel() {
  // The button that answers the Esc key takes it before the focused control.
  for (const dialog::WidgetSpec& w : form_->tree().widgets) {
    if (!w.cancel) continue;
    if (auto* b = dynamic_cast<QtButton*>(form_->Node(w.name)); b && b->Press()) return true;
  }
  return false;
}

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
      if (dialog_->isVisible()) {
        result_ = dialog::ModalResult::Cancel;
        closing_ = true;
        dialog_->done(CodeOf(result_));
      }
    });
  }
  const int every = qEnvironmentVariableIntValue("VELKO_AUTOCLOSE");
  if (every > 0) {
    auto* timer = new QTimer(dialog_);
    timer->setInterval(every);
    QObject::connect(timer, &QTimer::timeout, dialog_, [this, timer] {
      if (!dialog_->isVisible()) {
        timer->deleteLater();
        return;
      }
      // The Esc key, to the box on top if one is open.
      QWidget* top = QApplication::activeModalWidget();
      if (!top) top = dialog_;
      QWidget* target = top->focusWidget() ? top->focusWidget() : top;
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    });
    timer->start();
  }
}

// ---- The form

QtForm::QtForm(const dialog::FormTree& tree) : tree_(tree), system_(std::make_unique<QtSystem>(*this)) { Build(); }

QtForm::~QtForm() {
  dying_ = true;
  system_->ReleaseCapture();
  timers_.clear();
  menus_.clear();
  // The Qt widgets go first (the dialog owns them all), then the nodes.
  if (window_) delete window_->dialog();
  nodes_.clear();
}

void QtForm::Register(std::unique_ptr<QtNode> node, QWidget* widget) {
  QtNode* n = node.get();
  byName_[n->desc().name] = n;
  if (widget) byWidget_[widget] = n;
  nodes_.push_back(std::move(node));
}

void QtForm::Build() {
  InstallFontSubstitutes(tree_.font.face);

  dialog::WidgetSpec windowSpec;
  windowSpec.kind = dialog::WidgetKind::Window;
  windowSpec.name = tree_.windowName;
  windowSpec.caption = tree_.caption;
  windowSpec.hasFont = true;
  windowSpec.font = tree_.font;
  auto window = std::make_unique<QtWindow>(*this, windowSpec);
  window_ = window.get();
  QDialog* dlg = window_->dialog();
  Register(std::move(window), dlg);
  window_->SetFont(tree_.font);
  window_->SetCaption(tree_.caption);

  for (const dialog::WidgetSpec& desc : tree_.widgets) {
    QtNode* parent = (desc.parent.empty() || desc.parent == tree_.windowName) ? window_ : Node(desc.parent);
    if (!parent) throw std::logic_error("form tree: " + desc.name + " comes before its parent " + desc.parent);
    QWidget* pw = parent->qwidget();
    std::unique_ptr<QtNode> node;
    QtTabSheet* sheet = nullptr;
    switch (desc.kind) {
      case dialog::WidgetKind::ListView: node = std::make_unique<QtListView>(*this, desc, pw); break;
      case dialog::WidgetKind::PageControl: node = std::make_unique<QtPageControl>(*this, desc, pw); break;
      case dialog::WidgetKind::TabSheet: {
        auto* pages = dynamic_cast<QtPageControl*>(parent);
        if (!pages) throw std::logic_error("form tree: sheet " + desc.name + " outside a page control");
        auto s = std::make_unique<QtTabSheet>(*this, desc, *pages);
        sheet = s.get();
        node = std::move(s);
        break;
      }
      case dialog::WidgetKind::PushButton:
      case dialog::WidgetKind::BitmapButton: node = std::make_unique<QtButton>(*this, desc, pw); break;
      case dialog::WidgetKind::SpeedButton: node = std::make_unique<QtSpeedButton>(*this, desc, pw); break;
      case dialog::WidgetKind::Edit: node = std::make_unique<QtEdit>(*this, desc, pw); break;
      case dialog::WidgetKind::Splitter: node = std::make_unique<QtSplitter>(*this, desc, pw); break;
      default: node = std::make_unique<QtPlain>(*this, desc, pw); break;
    }
    node->setParentNode(parent);
    QtNode* n = node.get();
    QWidget* w = n->qwidget();
    Register(std::move(node), w);
    dialog::Widget& widget = n->AsWidget();
    if (desc.hasFont) widget.SetFont(desc.font);
    if (sheet) sheet->pageControl().AddSheet(*sheet);
    widget.SetCaption(desc.caption);
    if (!desc.hint.empty()) widget.SetHint(desc.hint);
    widget.SetEnabled(desc.enabled);
    widget.SetVisible(desc.visible);
    n->Place(desc.bounds);
  }
  for (const dialog::MenuSpec& m : tree_.menus) menus_.push_back(std::make_unique<QtPopupMenu>(*this, m, dlg));
  for (const dialog::TimerSpec& t : tree_.timers) timers_.push_back(std::make_unique<QtTimer>(t));

  const int frameW = tree_.outerWidth - tree_.clientWidth;
  const int frameH = tree_.outerHeight - tree_.clientHeight;
  dlg->setMinimumSize(tree_.minOuterWidth - frameW, tree_.minOuterHeight - frameH);
  dlg->resize(tree_.clientWidth, tree_.clientHeight);
  ApplyLayout();
}

dialog::Widget* QtForm::Find(const std::string& name) {
  QtNode* n = Node(name);
  return n ? &n->AsWidget() : nullptr;
}

QtNode* QtForm::Node(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

QtNode* QtForm::NodeOf(const QWidget* widget) const {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = byWidget_.find(w);
    if (it != byWidget_.end()) return it->second;
  }
  return nullptr;
}

dialog::PopupMenu* QtForm::FindMenu(const std::string& name) {
  for (auto& m : menus_)
    if (m->Name() == name) return m.get();
  return nullptr;
}

dialog::Timer* QtForm::FindTimer(const std::string& name) {
  for (auto& t : timers_)
    if (t->Name() == name) return t.get();
  return nullptr;
}

QtPopupMenu& QtForm::Menu(const std::string& name) {
  auto* m = static_cast<QtPopupMenu*>(FindMenu(name));
  if (!m) throw std::logic_error("no menu " + name);
  return *m;
}

QtTimer& QtForm::TimerNamed(const std::string& name) {
  auto* t = static_cast<QtTimer*>(FindTimer(name));
  if (!t) throw std::logic_error("no timer " + name);
  return *t;
}

void QtForm::ApplyLayout() {
  if (dying_ || !window_) return;
  layout_.clientWidth = window_->dialog()->width();
  layout_.clientHeight = window_->dialog()->height();
  for (const auto& [name, bounds] : dialog::ComputeLayout(tree_, layout_)) {
    QtNode* n = Node(name);
    // What the dialog placed itself stays where it put it.
    if (n && !n->placedByDialog()) n->Place(bounds);
  }
}

namespace {

// The docked-left widget just left of a splitter.
const dialog::WidgetSpec* PanelLeftOf(const dialog::FormTree& tree, const std::string& splitter) {
  const dialog::WidgetSpec* panel = nullptr;
  std::string parent;
  for (const dialog::WidgetSpec& w : tree.widgets)
    if (w.name == splitter) parent = w.parent;
  for (const dialog::WidgetSpec& w : tree.widgets) {
    if (w.name == splitter) break;
    if (w.parent == parent && w.dock == dialog::Dock::Left) panel = &w;
  }
  return panel;
}

}  // namespace

int QtForm::DockedWidthLeftOf(const std::string& splitter) const {
  const dialog::WidgetSpec* panel = PanelLeftOf(tree_, splitter);
  if (!panel) return 0;
  QtNode* n = Node(panel->name);
  return n ? n->qwidget()->width() : panel->bounds.Width();
}

void QtForm::DragSplitter(const std::string& splitter, int requestedWidth) {
  const dialog::WidgetSpec* panel = PanelLeftOf(tree_, splitter);
  if (!panel) return;
  layout_.dockedWidths[panel->name] = dialog::ClampSplitterWidth(tree_, layout_, splitter, requestedWidth);
  ApplyLayout();
}

std::unique_ptr<dialog::FormInstance> QtToolkit::CreateForm(const dialog::FormTree& tree) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("the Qt toolkit needs a QApplication");
  return std::make_unique<QtForm>(tree);
}

}  // namespace velko::qt
