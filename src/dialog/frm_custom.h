#pragma once
// TFrmCustom: the state of one customisation and every handler of the
// dialog. The widgets come from a toolkit through the widget interface; the
// settings files are read and written by the store from the tables and a
// plain snapshot of the widgets.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dialog/connections.h"
#include "dialog/widgets.h"
#include "report/message_box.h"
#include "store/tables.h"
#include "text/collation.h"

namespace velko::store {
class ScopedSettingsFiles;
}  // namespace velko::store

namespace velko::dialog {

class TFrmCustom {
 public:
  // Builds the form with the toolkit, binds a member to every node of the
  // form tree and wires every event to its handler, then runs FormCreate.
  // files: the three settings files as the host named them; hostExeFolder:
  // where "Lumaro.ico" is looked for (empty: none).
  TFrmCustom(Toolkit& toolkit, store::FileNames files, std::string hostExeFolder = {});
  ~TFrmCustom();
  TFrmCustom(const TFrmCustom&) = delete;
  TFrmCustom& operator=(const TFrmCustom&) = delete;

  // Shows the dialog modally (FormShow, then the loop) and returns how it closed.
  ModalResult ShowModal();

  FormInstance& form() { return *form_; }
  System& system() { return form_->system(); }

  // ---- Lifecycle (window and buttons)
  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void BbtnOkClick();
  void BbtnCancelClick();
  void BbtnUpdateClick();
  void SetButtonsEnabled(bool enabled);
  void TrnsJpnForm();  // the tree's Japanese texts onto the form

  // ---- Loading and saving (store routines with the dialog's part around them)
  bool GetPropIni();
  bool SetPropIni();
  bool GetDirIni();
  bool SetDirIni();
  bool GetPropDef();
  bool GetDirDef();
  bool SetPropDef();
  bool SetDirDef();
  // The close without edits: the files of a side that count as missing made whole.
  bool CreateMissingPropFiles();
  bool CreateMissingDirFile();
  store::PropSnapshot TakePropSnapshot() const;
  store::DirSnapshot TakeDirSnapshot() const;

  // ---- Property pages and item lists
  void CreatePropList();
  void PagePropChange();
  void LstvProp1Changing(ListView& list, ListItem& item);
  void LstvProp1Change(ListView& list, ListItem& item, ItemChange change);
  void LstvPropUnusedItemChange(ListView& list, ListItem& item, ItemChange change);
  void PmnuItemVisClick();
  void PmnuItemUnvisClick();
  void MarkChanged();  // PropChanged or DirChanged by the active top-level tab, then enable OK

  // ---- Unused items
  void BbtnPropAddClick();
  void BbtnPropDelClick();
  void LstvPropUnusedItemColumnClick(ListView& list, int column);

  // ---- Directory lists and alignment
  void CreateDirList();
  void LstvDir1SelectItem(ListView& list, ListItem* item, bool selected);
  void SbtnDirLeftJustClick();
  void SbtnDirCenterClick();
  void SbtnDirRightJustClick();

  // ---- Restoring the defaults (sender Tag 0: properties, 1: directories)
  void BtnPropDefClick(int senderTag);

  // ---- Reordering pages by dragging
  void PagePropMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void PagePropMouseMove(ShiftState shift, int x, int y);
  void PagePropMouseUp(MouseButton button, ShiftState shift, int x, int y);
  void TmrImgPropTimer();

  // ---- Reordering items by dragging
  void LstvProp1MouseDown(ListView& list, MouseButton button, ShiftState shift, int x, int y);
  void LstvProp1MouseMove(ListView& list, ShiftState shift, int x, int y);
  void LstvProp1MouseUp(ListView& list, MouseButton button, ShiftState shift, int x, int y);
  void TmrLvItemTimer();
  // The dropped row's move: source lands where onto was, selected and marked.
  void MoveRowOnto(ListView& list, ListItem& source, ListItem& onto);

  // ---- Reordering from the keyboard (Alt+Up / Alt+Down on a page list,
  // Ctrl+Shift+PageUp / PageDown on the property pages' tabs or lists)
  void MoveSelectedRowByKey(ListView& list, int step);
  void MoveActivePageByKey(int step);
  void PagePropKeyDown(int key, ShiftState shift);
  void ReorderKeyDown(ListView& list, int key, ShiftState shift);

  // ---- Context menus, shortcuts and renaming
  void PagePropContextPopup(Point position, bool& handled);
  void LstvProp1ContextPopup(ListView& list, Point position, bool& handled);
  void PmnuPagePopup();
  void PmnuItemPopup();
  void LstvProp1KeyDown(ListView& list, int key, ShiftState shift);
  void PmnuPageRenameClick();
  void EdtRenameKeyPress(char key);
  void EdtRenameExit();

  // PropIniFileName, UnusedIniFileName, DirIniFileName
  const store::FileNames& Files() const { return files_; }

  // ---- State (public so that tests and the handlers' files can reach it)
  store::Tables Tables;
  bool PropChanged = false;
  bool DirChanged = false;
  // A side whose load failed (held by another program and not retried, a
  // read error, not a settings file) is never saved: its lists hold nothing
  // of the user's, and saving them would erase what could not be read.
  bool PropUnread = false;
  bool DirUnread = false;
  ListView* ActiveList = nullptr;
  bool CheckStateBeforeChange = false;
  int SelectedAlignment = 0;
  std::optional<std::uint64_t> PressedItem;  // Id of the pressed row
  std::uint32_t PagePressTick = 0;
  std::uint32_t PageReleaseTick = 0;
  int RenamePageIndex = 0;
  // A refused name's warning is up: the focus the box takes from the editor
  // is no confirmation of its own.
  bool RenameWarningUp = false;

  // ---- Widgets, each bound from its node of the form tree
  Window* FormWindow = nullptr;  // the node "FrmCustom"
  Widget* PnlBtn = nullptr;
  Button* BbtnOk = nullptr;
  Button* BbtnCancel = nullptr;
  Button* BbtnUpdate = nullptr;
  Widget* PnlCust = nullptr;
  Widget* GrpbCustom = nullptr;
  PageControl* PageCustom = nullptr;
  TabSheet* TabImgProp = nullptr;
  Widget* PnlPropList = nullptr;
  Button* BtnPropDef = nullptr;
  Widget* LblPropUnusedItem = nullptr;
  ListView* LstvPropUnusedItem = nullptr;
  Widget* SpltProp = nullptr;
  Widget* PnlPropItem = nullptr;
  Widget* PnlPropAlignment = nullptr;
  std::array<SpeedButton*, 3> SbtnProp{};  // SbtnPropLeftJust, SbtnPropCenter, SbtnPropRightJust
  Widget* PnlPropMove = nullptr;
  Button* BbtnPropAdd = nullptr;
  Button* BbtnPropDel = nullptr;
  PageControl* PageProp = nullptr;
  std::array<TabSheet*, store::kPropPageCount> TabsProp{};
  std::array<ListView*, store::kPropPageCount> LstvProp{};
  TabSheet* TabPatSlDir = nullptr;
  Widget* PnlDirItem = nullptr;
  Button* BtnDirDef = nullptr;
  Widget* PnlDirAlignment = nullptr;
  std::array<SpeedButton*, 3> SbtnDir{};  // SbtnDirLeftJust, SbtnDirCenter, SbtnDirRightJust
  PageControl* PageDir = nullptr;
  std::array<TabSheet*, store::kDirPageCount> TabsDir{};
  std::array<ListView*, store::kDirPageCount> LstvDir{};
  Edit* EdtRename = nullptr;
  PopupMenu* PmnuItem = nullptr;
  MenuItem* PmnuItemVis = nullptr;
  MenuItem* PmnuItemUnvis = nullptr;
  MenuItem* PmnuSprt1 = nullptr;
  MenuItem* PmnuLeftJust = nullptr;
  MenuItem* PmnuCenter = nullptr;
  MenuItem* PmnuRightJust = nullptr;
  PopupMenu* PmnuPage = nullptr;
  MenuItem* PmnuPageIns = nullptr;
  MenuItem* PmnuPageDel = nullptr;
  MenuItem* PmnuPageRename = nullptr;
  Timer* TmrLvItem = nullptr;
  Timer* TmrImgProp = nullptr;

  // True for one of the property page lists or the directory page lists.
  bool IsPageList(const ListView* list) const;
  bool IsDirList(const ListView* list) const;

 private:
  void BindWidgets();
  void WireEvents();
  void AlignSelected(int code);  // the three alignment commands

  std::unique_ptr<FormInstance> form_;
  store::FileNames files_;
  // The three files, the only ones a journal of an interrupted save may complete.
  std::unique_ptr<store::ScopedSettingsFiles> settingsFiles_;
  std::string hostExeFolder_;
  Connections connections_;
  std::unique_ptr<report::ScopedMessageBoxPort> boxes_;
  text::LocaleCollator collator_;
};

// The library's one dialog for the life of one call (the owner of its boxes).
extern TFrmCustom* FrmCustom;

}  // namespace velko::dialog
