// Reordering the rows of a page list by dragging one row onto another, with
// the list scrolling by itself while the pointer is held near or beyond its
// top or bottom edge. The focus mark is the drop indicator while it scrolls.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "dialog/guard.h"

namespace velko::dialog {
namespace {

constexpr int kTopZone = 25;     // pixels below the list's top offset
constexpr int kBottomZone = 10;  // pixels above the bottom of the client area
constexpr int kScrollStep = 16;  // about one row
constexpr int kMaxInterval = 100;
constexpr int kMinInterval = 10;

constexpr const char* kTickWhere = "TFrmCustom.TmrLvItemTimer: ";
constexpr const char* kTickCaption = "ListView Auto Scroll Error";

}  // namespace

void TFrmCustom::MoveRowOnto(ListView& list, ListItem& source, ListItem& onto) {
  const int from = source.Index();
  const int to = onto.Index();
  const int insertAt = from > to ? to : to + 1;
  // Rows carry nothing but these, so a copy is the row.
  const std::string caption = source.Caption();
  const std::vector<std::string> subItems = source.SubItems();
  const bool checked = source.Checked();

  ListItem& moved = list.Insert(insertAt);
  moved.SetCaption(caption);
  moved.SetSubItems(subItems);
  moved.SetChecked(checked);
  list.SetFocusedItem(&moved);
  moved.SetSelected(true);
  // Looked up again: the insert shifted the old row when it lay behind.
  list.Delete(list.Item(insertAt <= from ? from + 1 : from));
}

void TFrmCustom::LstvProp1MouseDown(ListView& list, MouseButton, ShiftState, int x, int y) {
  Guarded("TFrmCustom.LstvProp1MouseDown: ", "ListView Selection Error", [&] {
    TmrLvItem->SetEnabled(false);
    if (ListItem* row = list.ItemAt(x, y)) {
      list.SetFocusedItem(row);
      PressedItem = row->Id();
    }
  });
}

void TFrmCustom::LstvProp1MouseMove(ListView& list, ShiftState shift, int x, int y) {
  Guarded("TFrmCustom.LstvProp1MouseMove: ", "ListItem Focus Error", [&] {
    if (TmrImgProp->Enabled()) return;
    if (!shift.left || list.Count() < 2 || list.SelCount() != 1) return;
    // Above or below the rows nothing changes: a running scroll goes on.
    ListItem* row = list.ItemAt(x, y);
    if (!row) return;
    const int index = row->Index();
    list.SetFocusedItem(row);

    const int top = list.Bounds().top;
    const int height = list.ClientHeight();
    if (y <= top + kTopZone) {
      // The first upward tick moves the mark back onto the row under the pointer.
      if (index + 1 < list.Count()) list.SetFocusedItem(&list.Item(index + 1));
      TmrLvItem->SetTag(-1);
      TmrLvItem->SetEnabled(true);
    } else if (y >= height - kBottomZone) {
      if (index > 0) list.SetFocusedItem(&list.Item(index - 1));
      TmrLvItem->SetTag(1);
      TmrLvItem->SetEnabled(true);
    } else {
      TmrLvItem->SetEnabled(false);
    }
  });
}

void TFrmCustom::LstvProp1MouseUp(ListView& list, MouseButton button, ShiftState, int x, int y) {
  Guarded("TFrmCustom.LstvProp1MouseUp: ", "ListItem Order Changing Error", [&] {
    system().ReleaseCapture();
    TmrLvItem->SetEnabled(false);

    if (button != MouseButton::Left || list.Count() < 2 || list.SelCount() != 1) return;
    ListItem* drop = list.ItemAt(x, y);
    if (!drop || (PressedItem && drop->Id() == *PressedItem)) return;
    ListItem* source = list.Selected();
    if (!source || source->Id() == drop->Id()) return;

    MoveRowOnto(list, *source, *drop);
    MarkChanged();
  });
}

void TFrmCustom::TmrLvItemTimer() {
  ListView* list = ActiveList;
  bool renew = false;
  int interval = kMaxInterval;
  Guarded(kTickWhere, kTickCaption, [&] {
    if (TmrImgProp->Enabled()) {
      TmrLvItem->SetEnabled(false);
      return;
    }
    ListItem* focused = list ? list->FocusedItem() : nullptr;
    if (!focused || focused->Index() == 0 || focused->Index() == list->Count() - 1) {
      TmrLvItem->SetEnabled(false);
      return;
    }
    renew = true;

    const int y = list->ScreenToClient(system().CursorPos()).y;
    int target = -1;
    int step = 0;
    if (TmrLvItem->Tag() == -1) {
      interval = std::clamp(y + 100, kMinInterval, kMaxInterval);
      target = focused->Index() - 1;
      step = -kScrollStep;
    } else if (TmrLvItem->Tag() == 1) {
      interval = std::clamp(list->ClientHeight() - y + 110, kMinInterval, kMaxInterval);
      target = focused->Index() + 1;
      step = kScrollStep;
    }
    if (target >= 0 && target < list->Count()) {
      list->ScrollBy(0, step);
      list->SetFocusedItem(&list->Item(target));
    }
  });
  if (!renew) return;
  // Also after a failure above, so the scroll keeps going.
  Guarded(kTickWhere, kTickCaption, [&] { system().SetCapture(*list); });
  Guarded(kTickWhere, kTickCaption, [&] { TmrLvItem->SetInterval(interval); });
}

}  // namespace velko::dialog
