/*
 * Turns pointer and key events into row changes and dialog events. Presses and keys go to
 * ListRows, which changes selection, mark and ticks, while a left press on empty space also starts
 * a rubber band that later moves stretch and a release ends. Geometry, focus and scrolling are
 * asked of the ListSurface, and a muted list starts no band and searches nothing.
 */
#include "toolkit/common/list_input.h"

#include <algorithm>

#include "toolkit/common/list_geometry.h"

namespace velko::toolkit {

using dialog::MouseButton;
using dialog::Point;
using dialog::Rect;
using dialog::ShiftState;
namespace key = dialog::key;

// Centred vertically, 2 px in from the left: a 16 px cell with top 17 gives 17 + (16 - 13) / 2 =
// 18, so the box covers 18 to 31.
Rect CheckBoxIn(const Rect& cell) {
  const int top = cell.top + (cell.Height() - kCheckBoxSize) / 2;
  return {cell.left + 2, top, cell.left + 2 + kCheckBoxSize, top + kCheckBoxSize};
}

void ListInput::Press(MouseButton button, ShiftState shift, Point at) {
  // If taking the focus calls FocusIn at once, this flag stops it from marking the first row
  // before the pressed row gets the mark.
  pressing_ = true;
  surface_->TakeFocus();
  pressing_ = false;
  ListRows& rows = list_->rows();
  ListRow* row = surface_->RowAt(at);
  if (button == MouseButton::Left && row && rows.CheckBoxes() && !shift.shift && !shift.ctrl &&
      surface_->OnCheckBox(*row, at))
    row->SetChecked(!row->Checked());
  else
    rows.Press(button, row, shift.shift, shift.ctrl);
  // Comes after rows.Press, which has already cleared the selection unless ctrl is held.
  if (button == MouseButton::Left && !row && !shift.shift && !Muted() && surface_->InRows(at)) {
    band_.Start(rows, shift.ctrl);
    bandStart_ = at;
  }
  if (list_->OnMouseDown && !Muted()) list_->OnMouseDown(*list_, button, shift, at.x, at.y);
}

void ListInput::CoverBand(Point to) {
  // The + 1 keeps both end points inside the half-open rectangle: a drag from x 10 to x 4 covers 4
  // to 11.
  const Rect band{std::min(bandStart_.x, to.x), std::min(bandStart_.y, to.y), std::max(bandStart_.x, to.x) + 1,
                  std::max(bandStart_.y, to.y) + 1};
  // The rows whose rectangles the band meets.
  int first = -1, last = -2;
  for (int i = 0; i < list_->rows().Count(); ++i) {
    const Rect r = surface_->RowBounds(i);
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    if (r.top < band.bottom && r.bottom > band.top && r.left < band.right && r.right > band.left) {
      if (first < 0) first = i;
      last = i;
    }
  }
  band_.Cover(list_->rows(), first, last);
  surface_->ShowBand(&band);
}

bool ListInput::Move(ShiftState shift, Point at) {
  if (band_.Active()) {
    if (shift.left)
      CoverBand(at);
    else
      EndBand();  // the release went elsewhere
    return true;
  }
  if (list_->OnMouseMove) list_->OnMouseMove(*list_, shift, at.x, at.y);
  return false;
}

void ListInput::EndBand() {
  if (!band_.Active()) return;
  band_.End();
  surface_->ShowBand(nullptr);
}

bool ListInput::Release(MouseButton button, ShiftState shift, Point at) {
  if (band_.Active() && button == MouseButton::Left) {
    EndBand();
    return true;
  }
  if (list_->OnMouseUp) list_->OnMouseUp(*list_, button, shift, at.x, at.y);
  return false;
}

bool ListInput::Key(int k, ShiftState shift) {
  if (k && list_->OnKeyDown) list_->OnKeyDown(*list_, k, shift);
  // Tested after OnKeyDown, whose handler may have begun the teardown; the key then counts as
  // used.
  if (Muted()) return true;
  if (k == key::Escape) {
    if (!shift.shift && !shift.ctrl && !shift.alt) form_->PressCancel();
    return true;
  }
  const bool reorders = (shift.alt && (k == key::Up || k == key::Down)) ||
                        (shift.ctrl && shift.shift && (k == key::PageUp || k == key::PageDown));
  if (reorders) return true;
  if (shift.alt) return false;
  const KeyResult r = list_->rows().Navigate(k, shift.shift, shift.ctrl, PageStep(surface_->RowsPerPage()));
  if (r.moved) surface_->ScrollTo(*r.moved);
  return r.used;
}

void ListInput::FocusIn() {
  ListRows& rows = list_->rows();
  if (pressing_ || Muted() || rows.Count() == 0 || rows.FocusedItem()) return;
  rows.SetFocusedItem(&rows.Row(0));
}

void ListInput::Type(const std::string& character, ShiftState shift) {
  if (character.empty() || shift.ctrl || shift.alt || Muted()) return;
  // Unsigned, so that lead bytes above 0x7f don't turn negative and pass for control characters.
  const auto first = static_cast<unsigned char>(character[0]);
  if (first <= 0x20 || first == 0x7f) return;
  const KeyResult t = typeAhead_.Type(list_->rows(), character, form_->system().TickCount());
  if (t.moved) surface_->ScrollTo(*t.moved);
}

}  // namespace velko::toolkit
