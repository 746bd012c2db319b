/*
 * Builds a form's widgets in memory and replaces its modal loop with a script, while clock,
 * pointer capture and message boxes live in a HeadlessSystem shared by a toolkit's forms.
 * CreateForm hands the form its script; ShowModal raises OnShow, runs the script and returns the
 * result of the close request. Focus, open menu and client size are kept in the form, where
 * widgets and gestures reach them. AdvanceTime moves the clock and fires the timers that fall due.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "toolkit/headless/headless_toolkit.h"

namespace velko::headless {

using dialog::ModalResult;
using dialog::Point;
using dialog::Rect;
using dialog::WidgetError;
using dialog::WidgetKind;
using dialog::WidgetSpec;

namespace {
// Where the window's outer frame sits on the screen.
constexpr Point kWindowOrigin{100, 100};

}  // namespace

// ---------------------------------------------------------------- message boxes

report::Answer ScriptedMessageBoxes::DefaultAnswer(const report::MessageBoxRequest& request) {
  // defaultButton counts from 0: 1 picks the second button, and any other value the first.
  switch (request.buttons) {
    case report::Buttons::Ok: return report::Answer::Ok;
    case report::Buttons::YesNo: return request.defaultButton == 1 ? report::Answer::No : report::Answer::Yes;
    case report::Buttons::RetryCancel:
      return request.defaultButton == 1 ? report::Answer::Cancel : report::Answer::Retry;
  }
  return report::Answer::Ok;
}

report::Answer ScriptedMessageBoxes::Show(const report::MessageBoxRequest& request) {
  // Runs before the queue is read, so the callback can still queue the answer to this very box.
  if (onShow_) onShow_(request);
  report::Answer answer = DefaultAnswer(request);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request, answer});
  return answer;
}

// ---------------------------------------------------------------- system

void HeadlessSystem::SetCapture(dialog::Widget& widget) {
  captured_ = &widget;
  captureLog_.push_back({true, widget.Name()});
}

void HeadlessSystem::ReleaseCapture() {
  captured_ = nullptr;
  captureLog_.push_back({false, {}});
}

// TickCount adds now_ to the base, so the base is worked out backwards, modulo 2^32: at now_ 500,
// a count of 100 needs the base 2^32 - 400. Timers run on now_ and notice nothing.
void HeadlessSystem::SetTickCount(std::uint32_t ticks) { tickBase_ = ticks - static_cast<std::uint32_t>(now_); }

void HeadlessSystem::Unregister(HeadlessTimer* timer) { std::erase(timers_, timer); }

void HeadlessSystem::AdvanceTime(int milliseconds) {
  // Tested before the cast, which would turn a negative value into a huge one.
  if (milliseconds < 0) throw std::invalid_argument("AdvanceTime: time does not run backwards");
  const std::uint64_t target = now_ + static_cast<std::uint64_t>(milliseconds);
  for (;;) {
    // Searched afresh after each tick, because a tick can start, stop or change timers. The strict
    // comparison lets the first registered win a tie. A 100 ms timer advanced by 250 fires at 100
    // and 200.
    HeadlessTimer* next = nullptr;
    for (HeadlessTimer* t : timers_)
      if (t->Running() && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
    if (!next) break;
    // The handler sees the clock at its own due time; max keeps an overdue timer from turning it
    // back.
    now_ = std::max(now_, next->due_);
    next->Tick();
  }
  now_ = target;
}

// ---------------------------------------------------------------- window

HeadlessWindow::HeadlessWindow(HeadlessForm& form, const WidgetSpec& desc) : WidgetImpl(form, desc) {}

ModalResult HeadlessWindow::ShowModal() {
  if (showing_) throw WidgetError(desc_.name + " is shown already");
  showing_ = true;
  requests_.NewShowing();
  try {
    if (OnShow) OnShow(*this);
    // OnShow may already have closed the window, and then the script does not run.
    if (!requests_.Allowed()) form_->RunScript();
  } catch (...) {
    // Without this reset a throwing script would leave the form refusing every later ShowModal.
    showing_ = false;
    throw;
  }
  showing_ = false;
  form_->CloseMenu();
  return requests_.Result();
}

void HeadlessWindow::Close(ModalResult result) {
  // A refused request changes nothing here. An allowed one does not interrupt the script, which
  // runs on to its own end.
  if (requests_.Ask(*this, result)) showing_ = false;
}

bool HeadlessWindow::LoadIcon(const std::string& path) {
  iconLoads_.push_back(path);
  std::error_code ec;
  // The error_code overloads report failure without throwing. file_size gives a huge value on
  // error, not 0, so ec is tested as well.
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec) return false;
  icon_ = path;
  return true;
}

dialog::Widget* HeadlessWindow::FocusedControl() const {
  HeadlessNode* n = form_->FocusedNode();
  return n ? &n->AsWidget() : nullptr;
}

void HeadlessWindow::SetBounds(const Rect& bounds) {
  const dialog::FormTree& t = form_->tree();
  // The corner is set first, because ResizeClient derives right and bottom from it and may enlarge
  // the size to the minimum.
  bounds_.left = bounds.left;
  bounds_.top = bounds.top;
  form_->ResizeClient(bounds.Width() - (t.outerWidth - t.clientWidth), bounds.Height() - (t.outerHeight - t.clientHeight));
}

int HeadlessWindow::ClientWidth() const { return form_->layoutState().clientWidth; }
int HeadlessWindow::ClientHeight() const { return form_->layoutState().clientHeight; }

Point HeadlessWindow::ScreenClientOrigin() const {
  const dialog::FormTree& t = form_->tree();
  // The bottom border is taken to be as thick as the sides. Outer 616 by 439 around client 600 by
  // 400 gives border 8 and title 31.
  int border = (t.outerWidth - t.clientWidth) / 2;
  int title = t.outerHeight - t.clientHeight - border;
  return {bounds_.left + border, bounds_.top + title};
}

// ---------------------------------------------------------------- form

HeadlessForm::HeadlessForm(const dialog::FormTree& tree, std::shared_ptr<HeadlessSystem> system)
    : FormCore(tree), system_(std::move(system)) {
  // Called here and not in the base constructor, where the Make overrides would not be reached
  // yet; MakeTimer also needs system_.
  Build();
  ApplyLayout();
}

HeadlessForm::~HeadlessForm() {
  // The cell is shared with the toolkit and may by now name a newer form, which must stay.
  if (lastCell_ && *lastCell_ == this) *lastCell_ = nullptr;
  // Comparing the pointers keeps a widget of the same name on another form captured.
  if (dialog::Widget* captured = system_->Captured(); captured && Find(captured->Name()) == captured)
    system_->ReleaseCapture();
  // The timers leave the system while it is still there.
  timers_.clear();
}

std::unique_ptr<toolkit::Node> HeadlessForm::MakeWindow(const WidgetSpec& desc) {
  WidgetSpec ws = desc;
  ws.bounds = Rect{kWindowOrigin.x, kWindowOrigin.y, kWindowOrigin.x + tree_.outerWidth,
                   kWindowOrigin.y + tree_.outerHeight};
  auto window = std::make_unique<HeadlessWindow>(*this, ws);
  window_ = window.get();
  return window;
}

std::unique_ptr<toolkit::Node> HeadlessForm::MakeWidget(const WidgetSpec& desc, toolkit::Node&) {
  switch (desc.kind) {
    case WidgetKind::ListView: return std::make_unique<HeadlessListView>(*this, desc);
    case WidgetKind::PageControl: return std::make_unique<HeadlessPageControl>(*this, desc);
    case WidgetKind::TabSheet: return std::make_unique<HeadlessTabSheet>(*this, desc);
    case WidgetKind::PushButton:
    case WidgetKind::BitmapButton: return std::make_unique<HeadlessButton>(*this, desc);
    case WidgetKind::SpeedButton: return std::make_unique<HeadlessSpeedButton>(*this, desc);
    case WidgetKind::Edit: return std::make_unique<HeadlessEdit>(*this, desc);
    // Kinds without a class of their own, such as the splitter, become plain nodes.
    default: return std::make_unique<HeadlessPlain>(*this, desc);
  }
}

std::unique_ptr<dialog::PopupMenu> HeadlessForm::MakeMenu(const dialog::MenuSpec& desc) {
  return std::make_unique<HeadlessPopupMenu>(*this, desc);
}

std::unique_ptr<dialog::Timer> HeadlessForm::MakeTimer(const dialog::TimerSpec& desc) {
  return std::make_unique<HeadlessTimer>(*system_, desc);
}

HeadlessNode& HeadlessForm::Node(const std::string& name) {
  toolkit::Node* n = NodeNamed(name);
  if (!n) throw std::logic_error("no widget " + name);
  return static_cast<HeadlessNode&>(*n);
}

void HeadlessForm::MoveFocus(HeadlessNode* to, bool strict) {
  if (strict && to && !to->IsUsable())
    throw WidgetError("cannot focus " + to->desc().name + ": it is hidden or disabled");
  if (to == focused_) return;
  HeadlessNode* old = focused_;
  // Set before FocusLeft, so the edit's handler sees the new focus and may move it again; the list
  // below is told only if it still has it.
  focused_ = to;
  if (auto* edit = dynamic_cast<HeadlessEdit*>(old)) edit->FocusLeft();
  if (auto* list = dynamic_cast<HeadlessListView*>(to); list && focused_ == list) list->input().FocusIn();
}

void HeadlessForm::FocusLeaves(HeadlessNode& subtree) {
  if (focused_ && subtree.Contains(focused_)) MoveFocus(nullptr, false);
}

void HeadlessForm::OpenPopup(HeadlessPopupMenu& menu, Point screen, const std::vector<HeadlessMenuItem*>& visible) {
  PopupRecord record{menu.Name(), screen, {}};
  for (const HeadlessMenuItem* item : visible) record.visibleItems.push_back(item->Name());
  popups_.push_back(std::move(record));
  // Replaces a menu that is already open, so there is never more than one.
  openMenu_ = &menu;
}

void HeadlessForm::RunScript() {
  if (script_) script_(*this);
}

void HeadlessForm::ResizeClient(int width, int height) {
  int frameW = tree_.outerWidth - tree_.clientWidth, frameH = tree_.outerHeight - tree_.clientHeight;
  // The minimum is an outer size: 400 with a frame of 16 keeps the client at 384 or more, even
  // when 300 is asked for.
  layout_.clientWidth = std::max(width, tree_.minOuterWidth - frameW);
  layout_.clientHeight = std::max(height, tree_.minOuterHeight - frameH);
  Rect& outer = window_->outerBounds();
  outer.right = outer.left + layout_.clientWidth + frameW;
  outer.bottom = outer.top + layout_.clientHeight + frameH;
  ApplyLayout();
}

bool HeadlessForm::ClientSize(int& width, int& height) const {
  width = layout_.clientWidth;
  height = layout_.clientHeight;
  return true;
}

// ---------------------------------------------------------------- toolkit

std::unique_ptr<dialog::FormInstance> HeadlessToolkit::CreateForm(const dialog::FormTree& tree) {
  auto form = std::make_unique<HeadlessForm>(tree, system_);
  form->lastCell_ = last_;
  // A copy, so a script set on the toolkit later does not reach this form.
  form->script_ = script_;
  *last_ = form.get();
  return form;
}

}  // namespace velko::headless
