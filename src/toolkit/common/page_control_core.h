#pragma once
// Page controls of any toolkit: the sheets in display order, the active one,
// the checks and error texts of every operation, and what a tab the person
// picked does. A toolkit's page control derives from PageControlCore over
// its own widget base (Base: its NodeWidget over dialog::PageControl) and its
// sheet class, and says only how the native control shows the sheets and
// tabs, where a tab is, and how its strip scrolls.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/widgets.h"

namespace velko::toolkit {

// What the form's keys ask of any page control.
class PageChoice {
 public:
  virtual bool Picked(int index) = 0;

 protected:
  ~PageChoice() = default;
};

template <class Base, class Sheet>
class PageControlCore : public Base, public PageChoice {
 public:
  using Base::Base;

  int PageCount() const override { return static_cast<int>(sheets_.size()); }
  dialog::TabSheet& Page(int displayIndex) const override { return *sheets_[CheckedIndex(displayIndex, "sheet")]; }
  dialog::TabSheet* ActivePage() const override { return active_; }
  int ActivePageIndex() const override { return active_ ? IndexOf(*active_) : -1; }
  void SetActivePageIndex(int index) override { Activate(sheets_[CheckedIndex(index, "sheet")]); }
  void SetActivePage(dialog::TabSheet& sheet) override { Activate(&OwnSheet(sheet)); }
  int IndexOfTabAt(int x, int y) const override {
    if (x < 0 || y < 0 || x >= this->ClientWidth() || y >= this->ClientHeight()) return -1;
    return NativeTabAt(x, y);
  }
  dialog::Rect TabRect(int index) const override { return NativeTabRect(CheckedIndex(index, "tab")); }
  void MoveSheet(dialog::TabSheet& sheet, int newIndex) override {
    Sheet& s = OwnSheet(sheet);
    const int from = IndexOf(s);
    CheckedIndex(newIndex, "place");
    if (from == newIndex) return;
    sheets_.erase(sheets_.begin() + from);
    sheets_.insert(sheets_.begin() + newIndex, &s);
    ShowMoved(from, newIndex);
    ShowActive(active_);  // the native current tab follows the active sheet
  }
  void ScrollTabs(int n) override {
    if (n != 0) NativeScroll(n);
  }

  // ---- For the sheets, the toolkit's event handling and tests
  // A sheet joins at the end; the first one is active.
  void AddSheet(Sheet& sheet) {
    sheets_.push_back(&sheet);
    ShowAdded(sheet);
    Activate(active_ ? active_ : &sheet);
  }
  int IndexOf(const Sheet& sheet) const {
    auto it = std::find(sheets_.begin(), sheets_.end(), &sheet);
    return it == sheets_.end() ? -1 : static_cast<int>(it - sheets_.begin());
  }
  const std::vector<Sheet*>& Sheets() const { return sheets_; }
  Sheet* ActiveSheet() const { return active_; }
  // Makes a sheet active as the control itself does; no notification. The
  // focus leaves the sheet that goes while it still shows.
  void Activate(Sheet* sheet) {
    Sheet* old = active_;
    if (sheet != old && old) SheetLeaves(*old);
    active_ = sheet;
    ShowActive(old);
  }
  // The person picked a tab: its sheet becomes active, then OnChange; nothing
  // for the active tab or one that is not there.
  bool Picked(int index) override {
    if (index < 0 || index >= PageCount() || sheets_[index] == active_) return false;
    Activate(sheets_[index]);
    if (this->OnChange) this->OnChange(*this);
    return true;
  }

 protected:
  // ---- What the toolkit says
  // The active sheet shown and the native current tab on it; `old` (which
  // may be the active one still) hidden.
  virtual void ShowActive(Sheet* old) = 0;
  // The focus is on the sheet that goes, or inside it: where it goes.
  virtual void SheetLeaves(Sheet&) {}
  virtual void ShowAdded(Sheet&) {}
  virtual void ShowMoved(int /*from*/, int /*to*/) {}
  // Client coordinates, inside the client area / of a tab that is there.
  virtual int NativeTabAt(int x, int y) const = 0;
  virtual dialog::Rect NativeTabRect(int index) const = 0;
  virtual void NativeScroll(int n) = 0;

 private:
  int CheckedIndex(int index, const char* what) const {
    if (index < 0 || index >= PageCount())
      throw dialog::WidgetError(this->Name() + ": no " + what + " " + std::to_string(index));
    return index;
  }
  Sheet& OwnSheet(dialog::TabSheet& sheet) const {
    auto* s = dynamic_cast<Sheet*>(&sheet);
    if (!s || IndexOf(*s) < 0) throw dialog::WidgetError(this->Name() + ": not a sheet of this page control");
    return *s;
  }

  std::vector<Sheet*> sheets_;
  Sheet* active_ = nullptr;
};

}  // namespace velko::toolkit
