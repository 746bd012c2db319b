// Reordering from the keyboard: the row and page moves a drag makes, one
// place at a time, with the same results (rows, flags, OK state, files).
#include "dialog/frm_custom.h"
#include "dialog/guard.h"

namespace velko::dialog {

void TFrmCustom::MoveSelectedRowByKey(ListView& list, int step) {
  Guarded("TFrmCustom.LstvProp1KeyDown: ", "ListItem Order Changing Error", [&] {
    // What a drop needs: one row selected of two or more, no drag running.
    if (TmrLvItem->Enabled() || list.Count() < 2 || list.SelCount() != 1) return;
    ListItem* source = list.Selected();
    const int onto = source ? source->Index() + step : -1;
    if (onto < 0 || onto >= list.Count()) return;
    MoveRowOnto(list, *source, list.Item(onto));
    list.MakeVisible(list.Item(onto));
    MarkChanged();
  });
}

void TFrmCustom::MoveActivePageByKey(int step) {
  Guarded("TFrmCustom.PagePropKeyDown: ", "Page Order Changing Error", [&] {
    if (TmrLvItem->Enabled() || TmrImgProp->Enabled() || !PageProp->Enabled()) return;
    TabSheet* sheet = PageProp->ActivePage();
    const int onto = sheet ? sheet->PageIndex() + step : -1;
    if (onto < 0 || onto >= PageProp->PageCount()) return;
    PageProp->MoveSheet(*sheet, onto);
    PropChanged = true;
    SetButtonsEnabled(true);
  });
}

namespace {

// Ctrl+Shift+PageUp / PageDown: -1 / 1; 0 for any other key.
int PageMoveStep(int k, ShiftState shift) {
  if (!shift.ctrl || !shift.shift || shift.alt) return 0;
  return k == key::PageUp ? -1 : k == key::PageDown ? 1 : 0;
}

}  // namespace

void TFrmCustom::PagePropKeyDown(int k, ShiftState shift) {
  if (const int step = PageMoveStep(k, shift)) MoveActivePageByKey(step);
}

void TFrmCustom::ReorderKeyDown(ListView& list, int k, ShiftState shift) {
  if (shift.alt && !shift.ctrl && !shift.shift && (k == key::Up || k == key::Down) && IsPageList(&list)) {
    MoveSelectedRowByKey(list, k == key::Up ? -1 : 1);
    return;
  }
  const int step = PageMoveStep(k, shift);
  if (step && IsPageList(&list) && !IsDirList(&list)) MoveActivePageByKey(step);
}

}  // namespace velko::dialog
