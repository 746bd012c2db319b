#pragma once
// The in-memory widgets of the headless toolkit: the reference behaviour a
// toolkit must show. Notifications are raised synchronously inside the
// operation that causes them, in the order of dialog/widgets.h.
//
// Geometry, chosen so that gestures replay exactly:
//  - a widget's client area starts at its top-left corner, except a list view
//    (toolkit/common/list_geometry.h: a 2 px border all round, a 17 px column
//    header, 16 px rows from the top row on);
//  - page controls: tabs (font height + 7) px high from y = 2, each
//    8 px + 7 px per caption byte wide, laid left to right from x = 2 and
//    scrolled by whole tabs; when they do not all fit, the strip ends 40 px
//    before the right edge (room for the scroll arrows); sheets as
//    dialog::TabSheetBounds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "toolkit/common/buttons.h"
#include "toolkit/common/edit_core.h"
#include "toolkit/common/list_geometry.h"
#include "toolkit/common/list_input.h"
#include "toolkit/common/list_rows.h"
#include "toolkit/common/list_search.h"
#include "toolkit/common/menu_core.h"
#include "toolkit/common/node.h"
#include "toolkit/common/page_control_core.h"
#include "toolkit/common/speed_button.h"
#include "toolkit/common/timer_core.h"

namespace velko::headless {

class HeadlessForm;
class HeadlessSystem;

using toolkit::kHeaderHeight;
using toolkit::kListBorder;
using toolkit::kRowHeight;

// What every headless widget shares, reachable from any dialog::Widget by
// dynamic_cast.
class HeadlessNode : public toolkit::Node {
 public:
  HeadlessNode(HeadlessForm& form, const dialog::WidgetSpec& desc);

  HeadlessForm& form() const { return *form_; }
  HeadlessNode* parentNode() const { return static_cast<HeadlessNode*>(parent_); }

  // Visible itself and all the way up, on the active sheet of every page control.
  bool IsShowing() const;
  // Showing and enabled all the way up: it takes the pointer and the keyboard.
  bool IsUsable() const;

  // Screen position of the client area's top-left corner.
  virtual dialog::Point ScreenClientOrigin() const;
  virtual dialog::Point ClientOffset() const { return {0, 0}; }

  void ShowVisible(bool visible) override;  // the focus leaves a hidden widget
  void Place(const dialog::Rect& bounds) override { bounds_ = bounds; }

 protected:
  HeadlessForm* form_;
  dialog::Rect bounds_;
};

template <class I>
class WidgetImpl : public toolkit::NodeWidget<I, HeadlessNode> {
 public:
  using toolkit::NodeWidget<I, HeadlessNode>::NodeWidget;

  void SetParent(dialog::Widget& parent) override;
  void SetFocus() override;
  bool Focused() const override;
  dialog::Rect Bounds() const override { return this->bounds_; }
  int ClientWidth() const override { return this->bounds_.Width() - 2 * this->ClientOffset().x; }
  int ClientHeight() const override { return this->bounds_.Height() - 2 * this->ClientOffset().y; }
  dialog::Point ScreenToClient(dialog::Point screen) const override;
  dialog::Point ClientToScreen(dialog::Point client) const override;
};

// Panels, the group box, labels, the splitter.
class HeadlessPlain : public WidgetImpl<dialog::Widget> {
 public:
  using WidgetImpl::WidgetImpl;
};

// A row; its state and notifications are the shared toolkit::ListRows'.
using HeadlessListItem = toolkit::ListRow;

class HeadlessListView : public WidgetImpl<toolkit::RowListView>, public toolkit::ListSurface {
 public:
  HeadlessListView(HeadlessForm& form, const dialog::WidgetSpec& desc);

  dialog::ListItem* ItemAt(int x, int y) const override;
  void ScrollBy(int dx, int dy) override;
  dialog::Point ClientOffset() const override { return {kListBorder, kListBorder}; }

  // ---- For the gestures and tests
  HeadlessListItem& Row(int index) const { return rows_.Row(index); }
  toolkit::ListInput& input() { return input_; }
  int TopRow() const { return topRow_; }
  int VisibleRows() const;  // whole rows below the header
  int MaxTopRow() const;
  // A row's rectangle in client coordinates (it may lie outside the client area).
  dialog::Rect RowRect(int index) const;
  // A row's check box in client coordinates.
  dialog::Rect CheckBoxRect(int index) const;
  void ScrollIntoView(int index);
  int ColumnWidth(int column) const;  // auto-sized columns share what the others leave
  bool CheckBoxes() const { return desc_.checkBoxes; }
  bool ColumnClickable() const { return desc_.columnClick; }

  // ---- toolkit::ListSurface
  void TakeFocus() override;
  toolkit::ListRow* RowAt(dialog::Point at) const override;
  bool OnCheckBox(const toolkit::ListRow& row, dialog::Point at) const override;
  bool InRows(dialog::Point at) const override;
  dialog::Rect RowBounds(int index) const override { return RowRect(index); }
  int RowsPerPage() const override { return VisibleRows(); }
  void ScrollTo(const toolkit::ListRow& row) override { ScrollIntoView(row.Index()); }
  void ShowBand(const dialog::Rect*) override {}

 private:
  void ClampTopRow();
  toolkit::ListInput input_;

  struct Column {
    int width, minWidth;
  };
  std::vector<Column> columns_;
  int topRow_ = 0;
};

class HeadlessPageControl;

class HeadlessTabSheet : public WidgetImpl<dialog::TabSheet> {
 public:
  using WidgetImpl::WidgetImpl;
  int PageIndex() const override;
  void SetParent(dialog::Widget& parent) override;  // a sheet stays with its page control
  void Attached() override;                          // joins its page control
  HeadlessPageControl* pageControl() const;
};

class HeadlessPageControl
    : public toolkit::PageControlCore<WidgetImpl<dialog::PageControl>, HeadlessTabSheet> {
 public:
  using PageControlCore::PageControlCore;
  void Place(const dialog::Rect& bounds) override;  // the sheets follow

  // ---- For the gestures and tests
  int FirstVisibleTab() const;
  bool AllTabsFit() const;
  int StripRight() const;  // tabs are cut off here
  int TabWidth(int index) const;

 protected:
  void ShowActive(HeadlessTabSheet*) override {}
  void SheetLeaves(HeadlessTabSheet& sheet) override;
  int NativeTabAt(int x, int y) const override;
  dialog::Rect NativeTabRect(int index) const override;
  void NativeScroll(int n) override;

 private:
  int MaxFirstTab() const;
  int firstTab_ = 0;
};

class HeadlessButton : public WidgetImpl<dialog::Button>, public toolkit::Pressable {
 public:
  using WidgetImpl::WidgetImpl;
  bool Press() override;  // a click that leaves the focus where it is
};

class HeadlessSpeedButton : public toolkit::SpeedButtonCore<WidgetImpl<dialog::SpeedButton>> {
 public:
  using SpeedButtonCore::SpeedButtonCore;
};

class HeadlessEdit : public toolkit::EditCore<WidgetImpl<dialog::Edit>> {
 public:
  using EditCore::EditCore;
};

using HeadlessMenuItem = toolkit::MenuItemCore;

// Popped up, a menu stays open until an item is chosen (Choose) or it is closed.
class HeadlessPopupMenu : public toolkit::PopupMenuCore<HeadlessMenuItem> {
 public:
  HeadlessPopupMenu(HeadlessForm& form, const dialog::MenuSpec& desc);

 protected:
  HeadlessMenuItem* Track(const std::vector<HeadlessMenuItem*>& visible, dialog::Point screen) override;

 private:
  HeadlessForm* form_;
};

class HeadlessTimer : public toolkit::TimerCore {
 public:
  HeadlessTimer(HeadlessSystem& system, const dialog::TimerSpec& desc);
  ~HeadlessTimer() override;

  // Due on the system's clock; only meaningful while it ticks.
  std::uint64_t Due() const { return due_; }
  bool Running() const { return Ticking(); }

 protected:
  void Arm(int milliseconds) override;
  void Disarm() override {}

 private:
  friend class HeadlessSystem;
  void Tick();  // due now: the next tick counted from this one, then OnTimer
  HeadlessSystem* system_;
  std::uint64_t due_ = 0;
};

extern template class WidgetImpl<dialog::Widget>;
extern template class WidgetImpl<toolkit::RowListView>;
extern template class WidgetImpl<dialog::TabSheet>;
extern template class WidgetImpl<dialog::PageControl>;
extern template class WidgetImpl<dialog::Button>;
extern template class WidgetImpl<dialog::SpeedButton>;
extern template class WidgetImpl<dialog::Edit>;
extern template class WidgetImpl<dialog::Window>;

}  // namespace velko::headless
