// Moving items between the unused list and the current page, and sorting
// the unused list.
#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "store/store_texts.h"

namespace velko::dialog {

namespace {

void UnselectAll(ListView& list) {
  for (int i = 0; i < list.Count(); ++i) list.Item(i).SetSelected(false);
}

// The rows from `first` on were moved in at the end: the list scrolls to
// them, the first of them showing when they do not all fit.
void ShowMovedRows(ListView& list, int first) {
  if (first >= list.Count()) return;
  list.MakeVisible(list.Item(list.Count() - 1));
  list.MakeVisible(list.Item(first));
}

}  // namespace

void TFrmCustom::BbtnPropAddClick() {
  bool moving = false;
  int firstMoved = 0;
  Guarded(texts::kWhereBbtnPropAddClick, texts::kCaptionBbtnPropAddClick, [&] {
    if (!ActiveList || !LstvPropUnusedItem->Selected()) return;
    moving = true;
    firstMoved = ActiveList->Count();
    UnselectAll(*ActiveList);
    // A failure stops the move; the rows moved so far stay moved.
    while (ListItem* r = LstvPropUnusedItem->Selected()) {
      ListItem& row = ActiveList->Add();
      const std::string caption = r->Caption();
      auto place = [&](const store::TPropDirIniDt& record) {
        if (record.Name != caption) return;
        row.SetCaption(record.Name);
        if (const std::string* align = store::texts::AlignmentText(record.Alignment)) row.AddSubItem(*align);
        row.SetChecked(true);
        row.SetSelected(true);
      };
      for (const auto& record : Tables.UnusedItems) place(record);
      for (const auto& record : Tables.PropItems) place(record);
      LstvPropUnusedItem->Delete(*r);
    }
  });
  if (!moving) return;
  Guarded(texts::kWhereBbtnPropAddClick, texts::kCaptionBbtnPropAddClick, [&] {
    ShowMovedRows(*ActiveList, firstMoved);
    ActiveList->SetFocus();
    PropChanged = true;
    SetButtonsEnabled(true);
  });
}

void TFrmCustom::BbtnPropDelClick() {
  bool moving = false;
  int firstMoved = 0;
  Guarded(texts::kWhereBbtnPropDelClick, texts::kCaptionBbtnPropDelClick, [&] {
    if (!ActiveList || !ActiveList->Selected()) return;
    moving = true;
    firstMoved = LstvPropUnusedItem->Count();
    UnselectAll(*LstvPropUnusedItem);
    while (ListItem* r = ActiveList->Selected()) {
      ListItem& row = LstvPropUnusedItem->Add();
      row.SetCaption(r->Caption());
      row.SetSelected(true);
      ActiveList->Delete(*r);
    }
  });
  if (!moving) return;
  Guarded(texts::kWhereBbtnPropDelClick, texts::kCaptionBbtnPropDelClick, [&] {
    ShowMovedRows(*LstvPropUnusedItem, firstMoved);
    LstvPropUnusedItem->SetFocus();
    PropChanged = true;
    SetButtonsEnabled(true);
  });
}

void TFrmCustom::LstvPropUnusedItemColumnClick(ListView& list, int column) {
  Guarded(texts::kWhereColumnClick, texts::kCaptionColumnClick, [&] {
    // The column is recognised by its heading, not its number, so a click on a column with another
    // heading sorts nothing.
    if (list.ColumnCaption(column) != texts::kColumnItem.sjis()) return;
    // Always ascending; the order is saved only with a later edit.
    LstvPropUnusedItem->SortByCaption(
        [this](const std::string& a, const std::string& b) { return collator_.Compare(a, b); });
  });
}

}  // namespace velko::dialog
