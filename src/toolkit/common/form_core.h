#pragma once
// One form of a toolkit: built from the widget tree, every widget, menu and
// timer found by name, the shared placement and the keys and gestures every
// toolkit answers the same way. A toolkit's form derives from FormCore, says
// how to make each kind of widget (the Make* members) and how large the
// window's client area is, and calls Build once from its constructor.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "toolkit/common/node.h"
#include "toolkit/common/placement.h"

namespace velko::toolkit {

class FormCore : public dialog::FormInstance {
 public:
  explicit FormCore(const dialog::FormTree& tree);
  ~FormCore() override;

  dialog::Widget* Find(const std::string& name) override;
  dialog::PopupMenu* FindMenu(const std::string& name) override;
  dialog::Timer* FindTimer(const std::string& name) override;

  const dialog::FormTree& tree() const { return tree_; }
  Node* NodeNamed(const std::string& name) const;  // null when there is none
  // A widget, menu or timer by name and kind; std::logic_error when there is none.
  template <class T>
  T& Get(const std::string& name) {
    auto* w = dynamic_cast<T*>(Find(name));
    if (!w) throw std::logic_error("no widget " + name + " of the asked kind");
    return *w;
  }
  template <class M>
  M& MenuAs(const std::string& name) {
    auto* m = dynamic_cast<M*>(FindMenu(name));
    if (!m) throw std::logic_error("no menu " + name);
    return *m;
  }
  template <class T>
  T& TimerAs(const std::string& name) {
    auto* t = dynamic_cast<T*>(FindTimer(name));
    if (!t) throw std::logic_error("no timer " + name);
    return *t;
  }
  // Direct children of a node now (the dialog may move widgets), in creation order.
  std::vector<Node*> ChildrenOf(const Node* parent) const;

  // ---- What every toolkit does the same
  // The Esc key: the form's cancel button takes it before the focused
  // control, when it can take it now.
  bool PressCancel();
  // ---- The keyboard's walk through the form (the tree's focus order)
  // Shown and enabled with every parent, on the active sheet of each page
  // control above it.
  bool CanTakeFocus(const Node& node) const;
  // The next control of the focus order after `from` that can take the focus
  // now, round past either end; from a control that is no stop, the first
  // (the last backwards). Null when none can.
  Node* NextFocusStop(const Node* from, bool backwards) const;
  // Tab / Shift+Tab: the focus to the next stop, if any can take it. False
  // for a tree without a focus order: the toolkit's own walk applies.
  bool MoveFocusByTab(bool backwards);
  // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown, Ctrl+PageUp: the page control
  // that holds the focus (the nearest one above the focused control, or the
  // control itself) shows its next or previous page, round past the ends,
  // as a person's pick of that tab. False when it is none of these keys.
  bool SwitchPageByKey(int key, dialog::ShiftState shift);
  // The other speed buttons of a button's group: the same group index under the same parent.
  std::vector<Node*> GroupOf(const Node& speedButton) const;

  // ---- Placement
  const LayoutState& layoutState() const { return layout_; }
  // Takes the window's client size and places every widget for it, but
  // those the dialog placed itself.
  void ApplyLayout();
  // A splitter drag: the docked panel left of it gets the width (clamped).
  void DragSplitterTo(const std::string& splitter, int requestedWidth);
  int DockedWidthLeftOf(const std::string& splitter) const;

 protected:
  // ---- What a toolkit says: how to make each kind.
  virtual std::unique_ptr<Node> MakeWindow(const dialog::WidgetSpec& desc) = 0;
  virtual std::unique_ptr<Node> MakeWidget(const dialog::WidgetSpec& desc, Node& parent) = 0;
  virtual std::unique_ptr<dialog::PopupMenu> MakeMenu(const dialog::MenuSpec& desc) = 0;
  virtual std::unique_ptr<dialog::Timer> MakeTimer(const dialog::TimerSpec& desc) = 0;
  // The window's client size now; false while there is nothing to place
  // (no window yet, or it is going).
  virtual bool ClientSize(int& width, int& height) const = 0;

  // Makes the window, then every widget of the tree under its parent (each
  // showing its design state), the menus and the timers.
  void Build();

  dialog::FormTree tree_;
  LayoutState layout_;
  std::vector<std::unique_ptr<Node>> nodes_;  // the window first, then the tree's order
  std::map<std::string, Node*> byName_;
  std::vector<std::unique_ptr<dialog::PopupMenu>> menus_;
  std::vector<std::unique_ptr<dialog::Timer>> timers_;

 private:
  Node& Adopt(std::unique_ptr<Node> node, Node* parent);
  Node* FocusedNode();
};

}  // namespace velko::toolkit
