/*
 * Builds a form's nodes from its own copy of the widget tree and answers lookups, focus moves,
 * page switches and placement from them. Adopt gives nodes_ ownership and byName_ a plain pointer,
 * so the other methods reach widgets by the names the tree uses. Build has to run before those
 * lookups find anything, and it calls virtual makers, so it cannot run from this class's own
 * constructor.
 */
#include "toolkit/common/form_core.h"

#include "toolkit/common/buttons.h"
#include "toolkit/common/page_control_core.h"

namespace velko::toolkit {

using dialog::WidgetKind;
using dialog::WidgetSpec;

FormCore::FormCore(const dialog::FormTree& tree) : tree_(tree) {
  layout_.clientWidth = tree_.clientWidth;
  layout_.clientHeight = tree_.clientHeight;
}

FormCore::~FormCore() = default;

Node& FormCore::Adopt(std::unique_ptr<Node> node, Node* parent) {
  Node& n = *node;
  // Parent and name are set before ShowDesign, so the node is already linked and can be found when
  // it shows its design state. The reference stays valid after the move because only the owning
  // pointer changes hands.
  n.setParentNode(parent);
  byName_[n.desc().name] = &n;
  nodes_.push_back(std::move(node));
  n.ShowDesign();
  return n;
}

void FormCore::Build() {
  WidgetSpec ws;
  ws.kind = WidgetKind::Window;
  ws.name = tree_.windowName;
  ws.caption = tree_.caption;
  ws.hasFont = true;
  ws.font = tree_.font;
  Node& window = Adopt(MakeWindow(ws), nullptr);

  for (const WidgetSpec& desc : tree_.widgets) {
    Node* parent = &window;
    if (!desc.parent.empty() && desc.parent != tree_.windowName) {
      parent = NodeNamed(desc.parent);
      if (!parent) throw std::logic_error("form tree: " + desc.name + " comes before its parent " + desc.parent);
    }
    // A second node of the same name would replace the first in byName_ while both stayed in
    // nodes_. The window's name is taken as well, since it was adopted first.
    if (byName_.count(desc.name)) throw std::logic_error("form tree: two widgets named " + desc.name);
    if (desc.kind == WidgetKind::Window) throw std::logic_error("form tree: a second window " + desc.name);
    if (desc.kind == WidgetKind::TabSheet && parent->desc().kind != WidgetKind::PageControl)
      throw std::logic_error("form tree: sheet " + desc.name + " outside a page control");
    Adopt(MakeWidget(desc, *parent), parent);
  }
  for (const dialog::MenuSpec& m : tree_.menus) menus_.push_back(MakeMenu(m));
  for (const dialog::TimerSpec& t : tree_.timers) timers_.push_back(MakeTimer(t));
}

Node* FormCore::NodeNamed(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

dialog::Widget* FormCore::Find(const std::string& name) {
  Node* n = NodeNamed(name);
  return n ? &n->AsWidget() : nullptr;
}

dialog::PopupMenu* FormCore::FindMenu(const std::string& name) {
  for (auto& m : menus_)
    if (m->Name() == name) return m.get();
  return nullptr;
}

dialog::Timer* FormCore::FindTimer(const std::string& name) {
  for (auto& t : timers_)
    if (t->Name() == name) return t.get();
  return nullptr;
}

std::vector<Node*> FormCore::ChildrenOf(const Node* parent) const {
  std::vector<Node*> out;
  for (const auto& n : nodes_)
    if (n->parentNode() == parent) out.push_back(n.get());
  return out;
}

bool FormCore::PressCancel() {
  for (const WidgetSpec& w : tree_.widgets) {
    if (!w.cancel) continue;
    // A cancel button that is not made, not pressable or refuses the press is passed over, and the
    // next one in tree order gets its chance.
    if (auto* b = dynamic_cast<Pressable*>(NodeNamed(w.name)); b && b->Press()) return true;
  }
  return false;
}

bool FormCore::CanTakeFocus(const Node& node) const {
  // The window has no parent node, so the loop ends before it and its own state is not looked at.
  for (const Node* n = &node; n && n->parentNode(); n = n->parentNode()) {
    const dialog::Widget& w = n->AsWidget();
    if (!w.Visible() || !w.Enabled()) return false;
    if (n->desc().kind == WidgetKind::TabSheet) {
      const auto& pages = static_cast<const dialog::PageControl&>(n->parentNode()->AsWidget());
      if (pages.ActivePage() != &w) return false;
    }
  }
  return true;
}

Node* FormCore::NextFocusStop(const Node* from, bool backwards) const {
  const std::vector<std::string>& order = tree_.focusOrder;
  const int count = static_cast<int>(order.size());
  // Starts just outside the list, so that without a known stop the first step lands on index 0, or
  // on count - 1 backwards.
  int at = backwards ? count : -1;
  for (int i = 0; from && i < count; ++i)
    if (order[i] == from->desc().name) at = i;
  for (int step = 1; step <= count; ++step) {
    // The added count keeps the index from going negative: with 4 stops, one step back from 0
    // gives -1 % 4 = -1, then 3. The last step comes round to the starting stop itself, so `from`
    // can be returned.
    const int i = ((at + (backwards ? -step : step)) % count + count) % count;
    Node* n = NodeNamed(order[i]);
    if (n && CanTakeFocus(*n)) return n;
  }
  return nullptr;
}

Node* FormCore::FocusedNode() {
  dialog::Widget* w = window().FocusedControl();
  return w ? NodeNamed(w->Name()) : nullptr;
}

bool FormCore::MoveFocusByTab(bool backwards) {
  if (tree_.focusOrder.empty()) return false;
  Node* from = FocusedNode();
  Node* to = NextFocusStop(from, backwards);
  if (to && to != from) to->AsWidget().SetFocus();
  // The key counts as handled even when no stop can take the focus or the only one already has it.
  return true;
}

bool FormCore::SwitchPageByKey(int key, dialog::ShiftState shift) {
  namespace k = dialog::key;
  if (!shift.ctrl || shift.alt) return false;
  int step = 0;
  if (key == k::Tab) step = shift.shift ? -1 : 1;
  // Shift reverses Tab but rules out the page keys, which then leave step at 0 and the key
  // unhandled.
  if ((key == k::PageDown || key == k::PageUp) && !shift.shift) step = key == k::PageDown ? 1 : -1;
  if (step == 0) return false;
  Node* focused = FocusedNode();
  Node* pages = focused;
  while (pages && pages->desc().kind != WidgetKind::PageControl) pages = pages->parentNode();
  // From here on the key is recognised, so it is reported as handled even if there is no page to
  // switch to.
  if (!pages || !CanTakeFocus(*pages)) return true;
  auto& control = static_cast<dialog::PageControl&>(pages->AsWidget());
  auto* choice = dynamic_cast<PageChoice*>(pages);
  const int count = control.PageCount();
  if (!choice || count < 2) return true;
  // Wraps like the focus order: from page 0 of 3, a step of -1 gives 2.
  choice->Picked(((control.ActivePageIndex() + step) % count + count) % count);
  // The focus stays where it was while that still shows, else on the tabs.
  if (!focused || !CanTakeFocus(*focused) || FocusedNode() != focused) control.SetFocus();
  return true;
}

std::vector<Node*> FormCore::GroupOf(const Node& button) const {
  std::vector<Node*> out;
  for (Node* n : ChildrenOf(button.parentNode()))
    if (n != &button && n->desc().kind == WidgetKind::SpeedButton && n->desc().groupIndex == button.desc().groupIndex)
      out.push_back(n);
  return out;
}

void FormCore::ApplyLayout() {
  // The live size replaces the design size in layout_, which the splitter clamping also reads.
  if (!ClientSize(layout_.clientWidth, layout_.clientHeight)) return;
  for (const auto& [name, bounds] : ComputeLayout(tree_, layout_)) {
    Node* n = NodeNamed(name);
    if (n && n->parentNode() && !n->placedByDialog()) n->Place(bounds);
  }
}

void FormCore::DragSplitterTo(const std::string& splitter, int requestedWidth) {
  const WidgetSpec* panel = PanelLeftOf(tree_, splitter);
  if (!panel) return;
  // Kept in layout_, so later calls of ApplyLayout pass the dragged width on to ComputeLayout too.
  layout_.dockedWidths[panel->name] = ClampSplitterWidth(tree_, layout_, splitter, requestedWidth);
  ApplyLayout();
}

int FormCore::DockedWidthLeftOf(const std::string& splitter) const {
  const WidgetSpec* panel = PanelLeftOf(tree_, splitter);
  if (!panel) return 0;
  Node* n = NodeNamed(panel->name);
  // Until the panel's node exists, the design width stands in.
  return n ? n->AsWidget().Bounds().Width() : panel->bounds.Width();
}

}  // namespace velko::toolkit
