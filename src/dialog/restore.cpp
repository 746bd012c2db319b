// The two Default buttons: the working tables of one tab from its default
// tables, then that tab's lists rebuilt. Nothing is written to disk.
#include "dialog/dialog_texts.h"
#include "dialog/frm_custom.h"
#include "dialog/guard.h"
#include "report/message_box.h"
#include "store/settings_store.h"

namespace velko::dialog {

namespace {

// Only No stops the restore.
bool MayDiscard(bool changed) {
  if (!changed) return true;
  return report::ShowMessageBox(texts::kMsgRestoreConfirm, texts::kCaptionRestoreConfirm, report::Buttons::YesNo,
                                report::Icon::Information, 1) != report::Answer::No;
}

}  // namespace

void TFrmCustom::BtnPropDefClick(int senderTag) {
  Guarded(texts::kWhereBtnPropDefClick, texts::kCaptionBtnPropDefClick, [&] {
    // The rebuild marks the change through the lists' notifications.
    if (senderTag == 0) {
      if (!MayDiscard(PropChanged)) return;
      store::RestorePropTables(Tables);
      CreatePropList();
    } else if (senderTag == 1) {
      if (!MayDiscard(DirChanged)) return;
      store::RestoreDirTables(Tables);
      CreateDirList();
    }
  });
}

}  // namespace velko::dialog
