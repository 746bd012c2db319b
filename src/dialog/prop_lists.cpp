// The property pages and their item lists, the choice of the active list,
// and the change tracking shared with the directory lists.
#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "dialog/list_widgets.h"

namespace velko::dialog {

namespace {

// Fills the property pages from the working tables, points ActiveList at the list on the visible
// tab, and turns list notifications into unsaved-change flags. The tag of the active PageCustom
// sheet steers most of this: 0 means the property side, 1 the directory side, and -1 stands for no
// active sheet. Commands such as the tick menu act on ActiveList, so PagePropChange has to run
// after a tab switch made in code, which raises no notification itself.
int ActiveTag(const PageControl& pages) {
  const TabSheet* sheet = pages.ActivePage();
  return sheet ? sheet->Tag() : -1;
}

void EnableAll(const std::array<SpeedButton*, 3>& buttons, bool enabled) {
  for (SpeedButton* b : buttons) b->SetEnabled(enabled);
}

}  // namespace

// Every tag but 0 counts as a directory change, even the -1 of no active sheet.
void TFrmCustom::MarkChanged() {
  if (ActiveTag(*PageCustom) == 0) {
    PropChanged = true;
  } else {
    DirChanged = true;
  }
  SetButtonsEnabled(true);
}

void TFrmCustom::CreatePropList() {
  Guarded(texts::kWhereCreatePropList, texts::kCaptionCreatePropList, [&] {
    for (ListView* l : LstvProp) l->Clear();
    LstvPropUnusedItem->Clear();

    const lists::PropLists model = lists::BuildPropLists(Tables, CaptionsByTag(TabsProp));
    for (const lists::Page& page : model.Pages) {
      if (!page.HasRecord) continue;  // the tab keeps its caption
      // page.Tag indexes both arrays unchecked, so the model's tags must stay within their bounds.
      TabsProp[page.Tag]->SetCaption(page.Caption);
      LstvProp[page.Tag]->SetColumnCaption(0, texts::kColumnItem);
    }
    for (const std::string& name : model.Unused) LstvPropUnusedItem->Add().SetCaption(name);
    for (const lists::Page& page : model.Pages)
      for (const lists::Row& row : page.Rows) AddRow(*LstvProp[page.Tag], row);
  });
}

void TFrmCustom::PagePropChange() {
  Guarded(texts::kWherePagePropChange, texts::kCaptionPagePropChange, [&] {
    switch (ActiveTag(*PageCustom)) {
      case 0: {
        int t = ActiveTag(*PageProp);
        // With a tag out of range, ActiveList keeps the list it had before.
        if (t >= 0 && t < static_cast<int>(LstvProp.size())) ActiveList = LstvProp[t];
        break;
      }
      case 1: {
        int t = ActiveTag(*PageDir);
        if (t >= 0 && t < static_cast<int>(LstvDir.size())) ActiveList = LstvDir[t];
        if (!ActiveList) break;
        EnableAll(SbtnDir, ActiveList->SelCount() > 0);
        if (ActiveList->Count() > 0) {
          ListItem& first = ActiveList->Item(0);
          // Calls the selection handler by hand, with the first row's present state, because
          // switching tabs selects nothing and so would not raise it.
          LstvDir1SelectItem(*ActiveList, &first, first.Selected());
        }
        break;
      }
      default:
        break;
    }
  });
}

void TFrmCustom::LstvProp1Changing(ListView&, ListItem& item) { CheckStateBeforeChange = item.Checked(); }

void TFrmCustom::LstvProp1Change(ListView& list, ListItem& item, ItemChange change) {
  if (ActiveTag(*PageCustom) == 1) EnableAll(SbtnDir, list.SelCount() > 0);
  // State changes also come from selection and focus moves. Selecting a ticked row compares true
  // with true and marks nothing; unticking it compares false with true and marks.
  if (item.Checked() != CheckStateBeforeChange) MarkChanged();
  if (change == ItemChange::Text) MarkChanged();
}

void TFrmCustom::LstvPropUnusedItemChange(ListView&, ListItem&, ItemChange change) {
  if (change != ItemChange::Text) return;
  // Sets the property flag directly, whichever tab is active, unlike MarkChanged.
  PropChanged = true;
  SetButtonsEnabled(true);
}

namespace {

// Ticks or unticks the selected rows; false when there was nothing to do.
bool TickSelected(ListView* list, bool checked) {
  if (!list || !list->Selected()) return false;
  // Ticking leaves the selection alone, so the walk from row to row stays valid.
  for (ListItem* r = list->Selected(); r; r = list->GetNextSelected(*r)) r->SetChecked(checked);
  return true;
}

}  // namespace

void TFrmCustom::PmnuItemVisClick() {
  Guarded(texts::kWherePmnuItemVisClick, texts::kCaptionPmnuItemVisClick, [&] {
    // Marked even when every row was ticked already.
    if (TickSelected(ActiveList, true)) MarkChanged();
  });
}

void TFrmCustom::PmnuItemUnvisClick() {
  Guarded(texts::kWherePmnuItemUnvisClick, texts::kCaptionPmnuItemUnvisClick, [&] {
    if (TickSelected(ActiveList, false)) MarkChanged();
  });
}

}  // namespace velko::dialog
