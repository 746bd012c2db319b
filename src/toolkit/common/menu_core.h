#pragma once
// Popup menus of any toolkit: the items and their state, the separators and
// access keys, and one way a menu pops up: OnPopup, then the toolkit shows
// the items visible now at the screen point (Track) and says which one was
// chosen, then that item's OnClick.
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"

namespace velko::toolkit {

class MenuItemCore : public dialog::MenuItem {
 public:
  explicit MenuItemCore(const dialog::MenuItemSpec& desc)
      : name_(desc.name), caption_(desc.caption), shortcut_(desc.shortcut) {}

  const std::string& Name() const override { return name_; }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;
  bool Enabled() const override { return true; }
  std::string ShortcutText() const override { return shortcut_; }

  bool IsSeparator() const { return caption_ == "-"; }
  // The letter after a single "&", upper-cased; 0 when none ("&&" is an ampersand).
  char AccessKey() const;

 protected:
  // How the toolkit shows the state; each runs after the state changed.
  virtual void ShowCaption() {}
  virtual void ShowVisible() {}

 private:
  std::string name_, caption_, shortcut_;
  bool visible_ = true;
};

// ItemT is the toolkit's menu item, a MenuItemCore.
template <class ItemT>
class PopupMenuCore : public dialog::PopupMenu {
 public:
  explicit PopupMenuCore(const dialog::MenuSpec& desc) : name_(desc.name) {}

  const std::string& Name() const override { return name_; }
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  ItemT& Item(int position) const override {
    if (position < 0 || position >= ItemCount())
      throw dialog::WidgetError(name_ + ": no item " + std::to_string(position));
    return *items_[position];
  }
  ItemT* FindItem(const std::string& name) const {
    for (const auto& i : items_)
      if (i->Name() == name) return i.get();
    return nullptr;
  }
  std::vector<ItemT*> VisibleItems() const {
    std::vector<ItemT*> out;
    for (const auto& i : items_)
      if (i->Visible()) out.push_back(i.get());
    return out;
  }

  void Popup(dialog::Point screen) override {
    if (OnPopup) OnPopup(*this);
    if (ItemT* chosen = Track(VisibleItems(), screen)) Choose(*chosen);
  }
  // The person chose an item: its OnClick, unless it cannot be chosen.
  bool Choose(ItemT& item) {
    if (!item.Visible() || !item.Enabled() || item.IsSeparator()) return false;
    if (item.OnClick) item.OnClick(item);
    return true;
  }

 protected:
  // Shows the items (in menu order; separators among them) at a screen
  // point and returns the one chosen; null when none was, or when the choice
  // comes later (Choose).
  virtual ItemT* Track(const std::vector<ItemT*>& visible, dialog::Point screen) = 0;
  // The toolkit's constructor adds the items, in the menu's order.
  ItemT& Add(std::unique_ptr<ItemT> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }

 private:
  std::string name_;
  std::vector<std::unique_ptr<ItemT>> items_;
};

}  // namespace velko::toolkit
