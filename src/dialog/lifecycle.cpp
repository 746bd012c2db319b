// The dialog's life: creation, show, the three buttons, the close question,
// and the dialog's part around the store routines.
#include <functional>
#include <string>

#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "report/message_box.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::dialog {

namespace {

constexpr const char* kIconFile = "Lumaro.ico";

// What the boxes say of the sides whose files could not be read.
std::string NotSavedNotes(bool propUnread, bool dirUnread) {
  std::string notes;
  if (propUnread) notes += texts::kMsgPropNotSaved.sjis() + "\r\n";
  if (dirUnread) notes += texts::kMsgDirNotSaved.sjis() + "\r\n";
  return notes;
}

}  // namespace

void TFrmCustom::FormCreate() {
  if (hostExeFolder_.empty()) return;
  // The folder's bytes go to the file system as they are (code page 932 on
  // Windows, the system's own on Linux); when it cannot be loaded the
  // built-in icon stays.
  if (store::FileExistsIn(hostExeFolder_, kIconFile)) FormWindow->LoadIcon(store::FileInFolder(hostExeFolder_, kIconFile));
}

void TFrmCustom::FormShow() {
  // A side counts as unread until its load succeeds: a failure that stops
  // the show leaves nothing of it to save.
  PropUnread = true;
  DirUnread = true;
  Guarded(texts::kWhereFormShow, texts::kCaptionFormShow, [&] {
    // The readers look at the files under the folder lock, after completing
    // a save a kill interrupted, and give the defaults for a missing file.
    GetPropIni();
    CreatePropList();
    GetDirIni();
    CreateDirList();
    TrnsJpnForm();
    PageCustom->SetActivePageIndex(0);
    PageProp->SetActivePageIndex(0);
    PageDir->SetActivePageIndex(0);
    TabSheet* top = PageCustom->ActivePage();
    ActiveList = (top && top->Tag() != 0) ? LstvDir[0] : LstvProp[0];
    // Building the lists marked changes; a freshly shown dialog is unchanged.
    PropChanged = false;
    DirChanged = false;
    SetButtonsEnabled(false);
    BbtnUpdate->SetVisible(false);
  });
}

void TFrmCustom::SetButtonsEnabled(bool enabled) {
  BbtnOk->SetEnabled(enabled);
  BbtnUpdate->SetEnabled(enabled);
}

void TFrmCustom::BbtnUpdateClick() {
  // Each writer makes a file that counts as missing whole in its own save; a
  // side that could not be read is not saved over what it could not read.
  if (!PropUnread) SetPropIni();
  if (!DirUnread) SetDirIni();
  const std::string notes = NotSavedNotes(PropUnread, DirUnread);
  if (!notes.empty())
    report::ShowMessageBox(notes.substr(0, notes.size() - 2), store::texts::kCaptionUpdate, report::Buttons::Ok,
                           report::Icon::Warning, 0);
}

void TFrmCustom::BbtnOkClick() {
  BbtnUpdateClick();
  FormWindow->Close(ModalResult::Ok);
}

void TFrmCustom::BbtnCancelClick() { FormWindow->Close(ModalResult::Cancel); }

void TFrmCustom::FormCloseQuery(bool& canClose) {
  if (PropChanged || DirChanged) {
    const std::string question = NotSavedNotes(PropUnread, DirUnread) + texts::kMsgCloseConfirm.sjis();
    report::Answer answer = report::ShowMessageBox(question, texts::kCaptionCloseConfirm, report::Buttons::YesNo,
                                                   report::Icon::Information, 1);
    if (answer == report::Answer::No) canClose = false;
    return;  // nothing is written either way
  }
  // Closing without edits leaves every file of a side that was read in
  // place and whole; files that hold settings are left as they are.
  if (!PropUnread) CreateMissingPropFiles();
  if (!DirUnread) CreateMissingDirFile();
}

// ---- The store routines with the dialog's part around them

namespace {

// Runs load until it is done with, asking Retry or Cancel while another
// program holds the folder of name; true when it loaded.
bool LoadAskingWhileInUse(const std::string& name, const std::function<store::LoadResult()>& load) {
  for (;;) {
    const store::LoadResult result = load();
    if (result != store::LoadResult::InUse) return result == store::LoadResult::Loaded;
    const std::string text = store::texts::InUseMessage(name) + "\r\n" + texts::kMsgRetryOrGoOn.sjis();
    if (report::ShowMessageBox(text, texts::kCaptionSettingsInUse, report::Buttons::RetryCancel,
                               report::Icon::Warning, 0) != report::Answer::Retry)
      return false;
  }
}

}  // namespace

bool TFrmCustom::GetPropIni() {
  PropUnread = !LoadAskingWhileInUse(files_.PropIniFileName, [&] { return store::LoadPropIni(files_, Tables); });
  return !PropUnread;
}

bool TFrmCustom::GetDirIni() {
  DirUnread = !LoadAskingWhileInUse(files_.DirIniFileName, [&] { return store::LoadDirIni(files_, Tables); });
  return !DirUnread;
}

// Works in two stages: the widgets are copied into a plain snapshot under a guard, then the store
// writes it. If either stage fails, the method returns before touching PropChanged or the buttons.
bool TFrmCustom::SetPropIni() {
  store::PropSnapshot snapshot;
  if (!Guarded(store::texts::kWhereSetPropIni, store::texts::kCaptionUpdate, [&] { snapshot = TakePropSnapshot(); }))
    return false;
  if (!store::SetPropIni(files_, Tables, snapshot)) return false;
  PropChanged = false;
  SetButtonsEnabled(false);
  return true;
}

bool TFrmCustom::SetDirIni() {
  store::DirSnapshot snapshot;
  // The directory writer reports under the property writer's where-text.
  if (!Guarded(store::texts::kWhereSetPropIni, store::texts::kCaptionUpdate, [&] { snapshot = TakeDirSnapshot(); }))
    return false;
  if (!store::SetDirIni(files_, Tables, snapshot)) return false;
  DirChanged = false;
  SetButtonsEnabled(false);
  return true;
}

// True means only that nothing was thrown, since BtnPropDefClick returns no result. PropChanged
// must be cleared before that call, or the handler would see unsaved edits and ask about them.
bool TFrmCustom::GetPropDef() {
  return Guarded(store::texts::kWhereGetPropDef, store::texts::kCaptionRead, [&] {
    store::FillPropDefaultTables(Tables);
    PropChanged = false;
    BtnPropDefClick(0);  // asks nothing: no unsaved edits
  });
}

bool TFrmCustom::GetDirDef() {
  return Guarded(store::texts::kWhereGetDirDef, store::texts::kCaptionRead, [&] {
    store::FillDirDefaultTables(Tables);
    DirChanged = false;
    BtnPropDefClick(1);
  });
}

// Writes from Tables and ignores the widgets. Both callers, Update and the close query, therefore
// follow it with SetPropIni, which saves what the lists show.
bool TFrmCustom::SetPropDef() {
  if (!store::SetPropDef(files_, Tables)) return false;
  PropChanged = false;
  SetButtonsEnabled(false);
  return true;
}

bool TFrmCustom::SetDirDef() {
  if (!store::SetDirDef(files_, Tables)) return false;
  DirChanged = false;
  SetButtonsEnabled(false);
  return true;
}

bool TFrmCustom::CreateMissingPropFiles() {
  store::PropSnapshot snapshot;
  if (!Guarded(store::texts::kWhereSetPropIni, store::texts::kCaptionUpdate, [&] { snapshot = TakePropSnapshot(); }))
    return false;
  return store::CreateMissingPropFiles(files_, Tables, snapshot);
}

bool TFrmCustom::CreateMissingDirFile() {
  store::DirSnapshot snapshot;
  if (!Guarded(store::texts::kWhereSetPropIni, store::texts::kCaptionUpdate, [&] { snapshot = TakeDirSnapshot(); }))
    return false;
  return store::CreateMissingDirFile(files_, Tables, snapshot);
}

}  // namespace velko::dialog
