// The three directory lists: building them, showing the alignment the
// selected rows share, and setting the alignment of the selected rows.
#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "dialog/list_widgets.h"
#include "store/store_texts.h"

namespace velko::dialog {

namespace {

void ReleaseAll(const std::array<SpeedButton*, 3>& buttons) {
  for (SpeedButton* b : buttons) b->SetDown(false);
}

}  // namespace

void TFrmCustom::CreateDirList() {
  Guarded(texts::kWhereCreateDirList, texts::kCaptionCreateDirList, [&] {
    // Rows are only ever added below, so without clearing first a second call would show each one
    // twice.
    for (ListView* l : LstvDir) l->Clear();

    const lists::DirLists model = lists::BuildDirLists(Tables, CaptionsByTag(TabsDir));
    for (const lists::Page& page : model.Pages) {
      if (!page.HasRecord) continue;  // the tab keeps its caption
      TabsDir[page.Tag]->SetCaption(page.Caption);
      LstvDir[page.Tag]->SetColumnCaption(0, texts::kColumnItem);
      LstvDir[page.Tag]->SetColumnCaption(1, texts::kColumnPlacement);
    }
    // This loop does not test HasRecord: a page without a record keeps its tab caption, yet any
    // rows it has are still added.
    for (const lists::Page& page : model.Pages)
      for (const lists::Row& row : page.Rows) AddRow(*LstvDir[page.Tag], row);
  });
}

void TFrmCustom::LstvDir1SelectItem(ListView& list, ListItem*, bool) {
  Guarded(texts::kWhereLstvDir1SelectItem, texts::kCaptionLstvDir1SelectItem, [&] {
    if (list.SelCount() == 0) return;
    ListItem* first = list.Selected();
    if (!first) {
      SelectedAlignment = -1;
      ReleaseAll(SbtnDir);
      return;
    }
    if (first->SubItemCount() > 0) {
      int code = store::texts::AlignmentCode(first->SubItem(0));
      if (code >= 0) SelectedAlignment = code;
    }
    int c = 0;
    // SelectedAlignment was taken from the first row, and each row is compared with it; a text
    // with no code leaves c at its previous value. For rows with codes 1, 1, 2 the first two press
    // the center button, then the third finds 2 against 1 and releases all three buttons.
    for (ListItem* r = first; r; r = list.GetNextSelected(*r)) {
      // A row without an alignment text shares no alignment with anything.
      if (r->SubItemCount() == 0) {
        ReleaseAll(SbtnDir);
        return;
      }
      int code = store::texts::AlignmentCode(r->SubItem(0));
      if (code >= 0) c = code;
      if (SelectedAlignment != c || SelectedAlignment < 0) {
        ReleaseAll(SbtnDir);
        return;
      }
      SelectedAlignment = c;
      SbtnDir[c]->SetDown(true);
    }
  });
}

void TFrmCustom::AlignSelected(int code) {
  if (!ActiveList) return;
  // AlignmentText can return null for a code it does not know, and code also indexes SbtnDir
  // below, so callers must pass 0, 1 or 2.
  const std::string& text = *store::texts::AlignmentText(code);
  for (ListItem* r = ActiveList->Selected(); r; r = ActiveList->GetNextSelected(*r)) {
    // A row built without an alignment text gets one like any other row.
    if (r->SubItemCount() == 0) {
      r->AddSubItem(text);
    } else if (r->SubItem(0) != text) {
      r->SetSubItem(0, text);
    } else {
      continue;
    }
    // Reached only for a row whose text really changed, so choosing the alignment the rows already
    // have does not mark the lists as changed.
    DirChanged = true;
    SetButtonsEnabled(true);
  }
  SbtnDir[code]->SetDown(true);
}

// The three click handlers differ only in where-text and code: 0 is left, 1 center and 2 right, as
// in AlignmentCode of cli/set_edits.cpp.
void TFrmCustom::SbtnDirLeftJustClick() {
  Guarded(texts::kWhereSbtnDirLeftJustClick, texts::kCaptionAlignment, [&] { AlignSelected(0); });
}

void TFrmCustom::SbtnDirCenterClick() {
  Guarded(texts::kWhereSbtnDirCenterClick, texts::kCaptionAlignment, [&] { AlignSelected(1); });
}

void TFrmCustom::SbtnDirRightJustClick() {
  Guarded(texts::kWhereSbtnDirRightJustClick, texts::kCaptionAlignment, [&] { AlignSelected(2); });
}

}  // namespace velko::dialog
