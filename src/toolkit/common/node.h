#pragma once
// What every widget of every toolkit shares: its description, its place in
// the form's tree and the state the dialog writes and reads back (tag,
// caption, hint, enabled, visible, font). A toolkit's widget derives from
// NodeWidget and says only how it shows that state (the Show* hooks), how it
// is placed (Place) and what else its kind does.
#include <optional>
#include <string>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"

namespace velko::toolkit {

class FormCore;

class Node {
 public:
  Node(FormCore& core, const dialog::WidgetSpec& desc);
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual dialog::Widget& AsWidget() = 0;
  const dialog::Widget& AsWidget() const { return const_cast<Node*>(this)->AsWidget(); }

  const dialog::WidgetSpec& desc() const { return desc_; }
  Node* parentNode() const { return parent_; }
  void setParentNode(Node* parent) { parent_ = parent; }
  bool Contains(const Node* other) const;  // itself or a descendant
  // Its own font, else the nearest parent's, else the form's.
  dialog::Font EffectiveFont() const;

  // ---- How the toolkit shows the state; each runs after the state changed.
  virtual void ShowCaption(const std::string&) {}
  virtual void ShowHint(const std::string&) {}
  virtual void ShowEnabled(bool) {}
  virtual void ShowVisible(bool) {}
  virtual void ShowFont(const dialog::Font&) {}
  // Placement by the layout, or by the dialog through SetBounds.
  virtual void Place(const dialog::Rect&) {}
  // The dialog placed it itself (SetBounds, SetParent): the layout leaves it
  // where the dialog put it from then on.
  bool placedByDialog() const { return placedByDialog_; }
  void setPlacedByDialog() { placedByDialog_ = true; }
  // The node is in the form under its parent (a sheet joins its page control).
  virtual void Attached() {}

  // Shows the design state once the node is attached: font, caption, hint,
  // enabled, visible and, but for the window, the design bounds.
  void ShowDesign();

 protected:
  FormCore* core_;
  dialog::WidgetSpec desc_;
  Node* parent_ = nullptr;
  int tag_;
  std::string caption_, hint_;
  bool enabled_, visible_;
  std::optional<dialog::Font> font_;  // none: the parent's
  bool placedByDialog_ = false;
};

// The members of dialog::Widget that only keep or read the shared state.
// I is the widget interface (dialog::Button, ...), N the toolkit's node.
template <class I, class N>
class NodeWidget : public I, public N {
 public:
  using N::N;
  dialog::Widget& AsWidget() override { return *this; }

  dialog::WidgetKind Kind() const override { return this->desc_.kind; }
  const std::string& Name() const override { return this->desc_.name; }
  dialog::Widget* Parent() const override { return this->parent_ ? &this->parent_->AsWidget() : nullptr; }
  int Tag() const override { return this->tag_; }
  void SetTag(int tag) override { this->tag_ = tag; }
  std::string Caption() const override { return this->caption_; }
  void SetCaption(const std::string& caption) override {
    this->caption_ = caption;
    this->ShowCaption(caption);
  }
  std::string Hint() const override { return this->hint_; }
  void SetHint(const std::string& hint) override {
    this->hint_ = hint;
    this->ShowHint(hint);
  }
  bool Enabled() const override { return this->enabled_; }
  void SetEnabled(bool enabled) override {
    this->enabled_ = enabled;
    this->ShowEnabled(enabled);
  }
  bool Visible() const override { return this->visible_; }
  void SetVisible(bool visible) override {
    this->visible_ = visible;
    this->ShowVisible(visible);
  }
  void SetBounds(const dialog::Rect& bounds) override {
    this->placedByDialog_ = true;
    this->Place(bounds);
  }
  dialog::Font GetFont() const override { return this->EffectiveFont(); }
  void SetFont(const dialog::Font& font) override {
    this->font_ = font;
    this->ShowFont(font);
  }
};

}  // namespace velko::toolkit
