// The two popup menus, Ctrl+A, and renaming a property page in place.
#include <optional>

#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "lists/page_names.h"
#include "report/message_box.h"

namespace velko::dialog {

namespace {

constexpr char kEnter = 13;
constexpr int kEditorHeight = 17;

// Why a page name cannot be a key of the property file, or nullopt when it can.
std::optional<std::string> RefusedName(const std::string& name, const PageControl& pages, int renamedIndex) {
  std::vector<std::string> captions;
  for (int i = 0; i < pages.PageCount(); ++i) captions.push_back(pages.Page(i).Caption());
  switch (lists::CheckPageName(name, captions, static_cast<std::size_t>(renamedIndex)).fault) {
    case lists::PageNameFault::None: return std::nullopt;
    case lists::PageNameFault::Empty: return texts::kMsgRenameEmpty.sjis();
    case lists::PageNameFault::Encoding: return texts::kMsgRenameEncoding.sjis();
    case lists::PageNameFault::Control: return texts::kMsgRenameControl.sjis();
    case lists::PageNameFault::Equals: return texts::kMsgRenameEquals.sjis();
    case lists::PageNameFault::Semicolon: return texts::kMsgRenameSemicolon.sjis();
    case lists::PageNameFault::Spaces: return texts::kMsgRenameSpaces.sjis();
    case lists::PageNameFault::Duplicate: return texts::kMsgRenameDuplicate.sjis();
  }
  return std::nullopt;
}

// Shift+F10 or the menu key asks at (-1, -1): the menu opens at what has the
// focus rather than at the pointer, which may be anywhere.
bool FromKeyboard(Point position) { return position == Point{-1, -1}; }

Point AtActiveTab(const PageControl& pages) {
  const int index = pages.ActivePageIndex();
  if (index < 0) return pages.ClientToScreen({0, 0});
  const Rect tab = pages.TabRect(index);
  return pages.ClientToScreen({tab.left, tab.bottom});
}

// Below the left end of the focused row's text, else of the first selected
// row, else the list's top left corner.
Point AtFocusedRow(const ListView& list) {
  const ListItem* row = list.FocusedItem() ? list.FocusedItem() : list.Selected();
  const Rect r = row ? list.ItemRect(*row) : Rect{};
  if (r.Height() <= 0 || r.bottom <= 0 || r.top >= list.ClientHeight()) return list.ClientToScreen({0, 0});
  return list.ClientToScreen({r.left + r.Height(), r.bottom});
}

}  // namespace

void TFrmCustom::PagePropContextPopup(Point position, bool& handled) {
  Guarded(texts::kWherePagePropContextPopup, texts::kCaptionPagePropContextPopup, [&] {
    int index = PageProp->IndexOfTabAt(position.x, position.y);
    if (index >= 0) {
      PageProp->SetActivePageIndex(index);
      PagePropChange();  // as if the user had picked the tab
    }
    handled = true;
    PmnuPage->Popup(FromKeyboard(position) ? AtActiveTab(*PageProp) : system().CursorPos());
  });
}

void TFrmCustom::LstvProp1ContextPopup(ListView& list, Point position, bool& handled) {
  Guarded(texts::kWhereLstvProp1ContextPopup, texts::kCaptionLstvProp1ContextPopup, [&] {
    Widget* focused = FormWindow->FocusedControl();
    if (!focused || focused->Kind() != WidgetKind::ListView) return;  // the toolkit's default applies
    handled = true;
    PmnuItem->Popup(FromKeyboard(position) ? AtFocusedRow(list) : system().CursorPos());
  });
}

void TFrmCustom::PmnuPagePopup() {
  // Insert and Delete have no command.
  PmnuPageIns->SetVisible(false);
  PmnuPageDel->SetVisible(false);
  PmnuPageRename->SetVisible(true);
}

void TFrmCustom::PmnuItemPopup() {
  const TabSheet* top = PageCustom->ActivePage();
  const int tag = top ? top->Tag() : -1;
  if (tag != 0 && tag != 1) return;
  PmnuItemVis->SetVisible(true);
  PmnuItemUnvis->SetVisible(true);
  // The alignment commands belong to the directory tab only.
  for (MenuItem* item : {PmnuSprt1, PmnuLeftJust, PmnuCenter, PmnuRightJust}) item->SetVisible(tag == 1);
}

void TFrmCustom::LstvProp1KeyDown(ListView& list, int key, ShiftState shift) {
  ReorderKeyDown(list, key, shift);
  if (key != key::A || !shift.ctrl) return;
  for (int i = 0; i < list.Count(); ++i) list.Item(i).SetSelected(true);
}

void TFrmCustom::PmnuPageRenameClick() {
  Guarded(texts::kWherePmnuPageRenameClick, texts::kCaptionPmnuPageRenameClick, [&] {
    const int index = PageProp->ActivePageIndex();
    const Rect tab = PageProp->TabRect(index);
    RenamePageIndex = index;
    EdtRename->SetParent(*PnlPropItem);
    const Rect pages = PageProp->Bounds();
    const int left = pages.left + tab.left;
    const int top = pages.top + tab.top;
    EdtRename->SetBounds(Rect{left, top, left + tab.Width(), top + kEditorHeight});
    EdtRename->SetFont(PageProp->GetFont());
    EdtRename->SetText(PageProp->ActivePage()->Caption());
    EdtRename->SetVisible(true);
    EdtRename->SetFocus();
    // No tab can be picked while the editor is open.
    PageProp->SetEnabled(false);
  });
}

namespace {

// Confirms the editor's text as the caption of sheet; false when the name was
// refused (the warning has been shown and the old name put back).
bool ConfirmRename(TFrmCustom& f, TabSheet& sheet, int renamedIndex) {
  const std::string name = f.EdtRename->Text();
  if (std::optional<std::string> refused = RefusedName(name, *f.PageProp, renamedIndex)) {
    struct WarningUp {
      bool& up;
      explicit WarningUp(bool& flag) : up(flag) { up = true; }
      ~WarningUp() { up = false; }
    } warningUp(f.RenameWarningUp);
    report::ShowMessageBox(*refused, texts::kCaptionRename, report::Buttons::Ok, report::Icon::Warning, 0);
    f.EdtRename->SetText(f.PageProp->ActivePage()->Caption());
    f.EdtRename->SetFocus();  // the editor stays open, for the person to go on
    return false;
  }
  if (name != sheet.Caption()) {
    sheet.SetCaption(name);
    f.PropChanged = true;
    f.SetButtonsEnabled(true);
  }
  return true;
}

// Hiding the focused editor may raise its focus loss before the text is
// cleared; that run finds the caption already set and closes again.
void CloseEditor(TFrmCustom& f) {
  f.EdtRename->SetVisible(false);
  f.EdtRename->SetText("");
  f.PageProp->SetEnabled(true);
  f.PageProp->SetFocus();
}

}  // namespace

void TFrmCustom::EdtRenameKeyPress(char key) {
  if (key != kEnter) return;
  Guarded(texts::kWhereEdtRenameKeyPress, texts::kCaptionRenameFailure, [&] {
    TabSheet* sheet = PageProp->ActivePage();
    if (!sheet) return;
    if (ConfirmRename(*this, *sheet, PageProp->ActivePageIndex())) CloseEditor(*this);
  });
}

void TFrmCustom::EdtRenameExit() {
  Guarded(texts::kWhereEdtRenameExit, texts::kCaptionRenameFailure, [&] {
    // A closed editor has nothing to confirm, nor one whose warning took the focus.
    if (!EdtRename->Visible() || RenameWarningUp) return;
    TabSheet& sheet = PageProp->Page(RenamePageIndex);
    if (ConfirmRename(*this, sheet, RenamePageIndex)) CloseEditor(*this);
  });
}

}  // namespace velko::dialog
