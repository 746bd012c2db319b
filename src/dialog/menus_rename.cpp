// The two popup menus, Ctrl+A, and renaming a property page in place.
#include <optional>

#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "report/message_box.h"
#include "text/codec.h"
#include "text/sjis.h"

namespace velko::dialog {

namespace {

constexpr char kEnter = 13;
constexpr int kEditorHeight = 17;

// Whole code page 932 characters only: decoding and encoding again gives the
// same bytes.
bool IsValidCp932(const std::string& s) {
  try {
    return text::Utf8ToCp932(text::Cp932ToUtf8(s)) == s;
  } catch (const text::EncodingError&) {
    return false;
  }
}

// Why a page name cannot be a key of the property file, or nullopt when it
// can. The file trims keys, ends them at "=", reads ";" lines as comments and
// compares keys without regard to ASCII case; two equal keys merge two pages.
std::optional<std::string> RefusedName(const std::string& name, const PageControl& pages, int renamedIndex) {
  if (name.empty()) return texts::kMsgRenameEmpty.sjis();
  if (!IsValidCp932(name)) return texts::kMsgRenameEncoding.sjis();
  for (std::size_t i = 0; i < name.size(); i += text::CharLength(name, i)) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return texts::kMsgRenameControl.sjis();
  }
  if (text::FindChar(name, '=') != std::string::npos) return texts::kMsgRenameEquals.sjis();
  if (name.front() == ';') return texts::kMsgRenameSemicolon.sjis();
  if (name.front() == ' ' || text::EndsWithChar(name, ' ')) return texts::kMsgRenameSpaces.sjis();
  for (int i = 0; i < pages.PageCount(); ++i) {
    if (i == renamedIndex) continue;  // a case-only change of its own name is allowed
    if (text::EqualsIgnoreCase(pages.Page(i).Caption(), name)) return texts::kMsgRenameDuplicate.sjis();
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
    report::ShowMessageBox(*refused, texts::kCaptionRename, report::Buttons::Ok, report::Icon::Warning, 0);
    f.EdtRename->SetText(f.PageProp->ActivePage()->Caption());
    return false;  // the editor stays open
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
    // A closed editor has nothing to confirm.
    if (!EdtRename->Visible()) return;
    TabSheet& sheet = PageProp->Page(RenamePageIndex);
    if (ConfirmRename(*this, sheet, RenamePageIndex)) CloseEditor(*this);
  });
}

}  // namespace velko::dialog
