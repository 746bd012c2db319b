// The form object: builds the widgets from the tree, binds them by name and
// connects every widget event to its handler.
#include "dialog/frm_custom.h"

#include <algorithm>
#include <stdexcept>

#include "dialog/dialog_texts.h"
#include "dialog/form_tree.h"
#include "dialog/guard.h"
#include "store/file_io.h"

namespace velko::dialog {

TFrmCustom* FrmCustom = nullptr;

namespace {

template <class T>
void Bind(FormInstance& form, T*& slot, const std::string& name) {
  slot = dynamic_cast<T*>(form.Find(name));
  if (!slot) throw std::logic_error("the form has no widget " + name + " of the expected kind");
}

void Bind(FormInstance& form, PopupMenu*& slot, const std::string& name) {
  slot = form.FindMenu(name);
  if (!slot) throw std::logic_error("the form has no menu " + name);
}

void Bind(FormInstance& form, Timer*& slot, const std::string& name) {
  slot = form.FindTimer(name);
  if (!slot) throw std::logic_error("the form has no timer " + name);
}

void Bind(const PopupMenu& menu, MenuItem*& slot, const std::string& name) {
  slot = nullptr;
  for (int i = 0; i < menu.ItemCount() && !slot; ++i)
    if (menu.Item(i).Name() == name) slot = &menu.Item(i);
  if (!slot) throw std::logic_error("the menu " + menu.Name() + " has no item " + name);
}

// For the handlers that have no guard of their own: nothing may be thrown
// into the toolkit's event loop.
template <class Work>
void LastResort(const char* handler, Work&& work) {
  Guarded(std::string("TFrmCustom.") + handler + ": ", texts::kCaptionUnexpected, std::forward<Work>(work));
}

}  // namespace

TFrmCustom::TFrmCustom(Toolkit& toolkit, store::FileNames files, std::string hostExeFolder)
    : form_(toolkit.CreateForm(CustomFormTree())),
      files_(std::move(files)),
      settingsFiles_(std::make_unique<store::ScopedSettingsFiles>(
          std::vector<std::string>{files_.PropIniFileName, files_.UnusedIniFileName, files_.DirIniFileName})),
      hostExeFolder_(std::move(hostExeFolder)) {
  BindWidgets();
  WireEvents();
  boxes_ = std::make_unique<report::ScopedMessageBoxPort>(&system().MessageBoxes());
  dialog::FrmCustom = this;
  FormCreate();
}

TFrmCustom::~TFrmCustom() {
  connections_.DisconnectAll();
  if (dialog::FrmCustom == this) dialog::FrmCustom = nullptr;
  boxes_.reset();
}

ModalResult TFrmCustom::ShowModal() { return FrmCustom->ShowModal(); }

bool TFrmCustom::IsPageList(const ListView* list) const {
  if (!list) return false;
  return std::find(LstvProp.begin(), LstvProp.end(), list) != LstvProp.end() || IsDirList(list);
}

bool TFrmCustom::IsDirList(const ListView* list) const {
  return list && std::find(LstvDir.begin(), LstvDir.end(), list) != LstvDir.end();
}

void TFrmCustom::BindWidgets() {
  FormInstance& f = *form_;
  FrmCustom = &f.window();
  Bind(f, PnlBtn, "PnlBtn");
  Bind(f, BbtnOk, "BbtnOk");
  Bind(f, BbtnCancel, "BbtnCancel");
  Bind(f, BbtnUpdate, "BbtnUpdate");
  Bind(f, PnlCust, "PnlCust");
  Bind(f, GrpbCustom, "GrpbCustom");
  Bind(f, PageCustom, "PageCustom");
  Bind(f, TabImgProp, "TabImgProp");
  Bind(f, PnlPropList, "PnlPropList");
  Bind(f, BtnPropDef, "BtnPropDef");
  Bind(f, LblPropUnusedItem, "LblPropUnusedItem");
  Bind(f, LstvPropUnusedItem, "LstvPropUnusedItem");
  Bind(f, SpltProp, "SpltProp");
  Bind(f, PnlPropItem, "PnlPropItem");
  Bind(f, PnlPropAlignment, "PnlPropAlignment");
  Bind(f, SbtnProp[0], "SbtnPropLeftJust");
  Bind(f, SbtnProp[1], "SbtnPropCenter");
  Bind(f, SbtnProp[2], "SbtnPropRightJust");
  Bind(f, PnlPropMove, "PnlPropMove");
  Bind(f, BbtnPropAdd, "BbtnPropAdd");
  Bind(f, BbtnPropDel, "BbtnPropDel");
  Bind(f, PageProp, "PageProp");
  for (std::size_t k = 0; k < TabsProp.size(); ++k) {
    Bind(f, TabsProp[k], "TabsProp" + std::to_string(k + 1));
    Bind(f, LstvProp[k], "LstvProp" + std::to_string(k + 1));
  }
  Bind(f, TabPatSlDir, "TabPatSlDir");
  Bind(f, PnlDirItem, "PnlDirItem");
  Bind(f, BtnDirDef, "BtnDirDef");
  Bind(f, PnlDirAlignment, "PnlDirAlignment");
  Bind(f, SbtnDir[0], "SbtnDirLeftJust");
  Bind(f, SbtnDir[1], "SbtnDirCenter");
  Bind(f, SbtnDir[2], "SbtnDirRightJust");
  Bind(f, PageDir, "PageDir");
  for (std::size_t k = 0; k < TabsDir.size(); ++k) {
    Bind(f, TabsDir[k], "TabsDir" + std::to_string(k + 1));
    Bind(f, LstvDir[k], "LstvDir" + std::to_string(k + 1));
  }
  Bind(f, EdtRename, "EdtRename");
  Bind(f, PmnuItem, "PmnuItem");
  Bind(*PmnuItem, PmnuItemVis, "PmnuItemVis");
  Bind(*PmnuItem, PmnuItemUnvis, "PmnuItemUnvis");
  Bind(*PmnuItem, PmnuSprt1, "PmnuSprt1");
  Bind(*PmnuItem, PmnuLeftJust, "PmnuLeftJust");
  Bind(*PmnuItem, PmnuCenter, "PmnuCenter");
  Bind(*PmnuItem, PmnuRightJust, "PmnuRightJust");
  Bind(f, PmnuPage, "PmnuPage");
  Bind(*PmnuPage, PmnuPageIns, "PmnuPageIns");
  Bind(*PmnuPage, PmnuPageDel, "PmnuPageDel");
  Bind(*PmnuPage, PmnuPageRename, "PmnuPageRename");
  Bind(f, TmrLvItem, "TmrLvItem");
  Bind(f, TmrImgProp, "TmrImgProp");
}

void TFrmCustom::WireEvents() {
  Connections& c = connections_;
  c.Connect(FrmCustom->OnShow, [this](Window&) { FormShow(); });
  c.Connect(FrmCustom->OnCloseQuery, [this](Window&, bool& canClose) {
    LastResort("FormCloseQuery", [&] { FormCloseQuery(canClose); });
  });
  c.Connect(BbtnOk->OnClick, [this](Button&) { LastResort("BbtnOkClick", [&] { BbtnOkClick(); }); });
  c.Connect(BbtnCancel->OnClick, [this](Button&) { LastResort("BbtnCancelClick", [&] { BbtnCancelClick(); }); });
  c.Connect(BbtnUpdate->OnClick, [this](Button&) { LastResort("BbtnUpdateClick", [&] { BbtnUpdateClick(); }); });

  for (PageControl* p : {PageCustom, PageProp, PageDir})
    c.Connect(p->OnChange, [this](PageControl&) { PagePropChange(); });

  auto wirePageList = [this, &c](ListView* l) {
    c.Connect(l->OnChanging, [this](ListView& list, ListItem& item) { LstvProp1Changing(list, item); });
    c.Connect(l->OnChange,
              [this](ListView& list, ListItem& item, ItemChange change) { LstvProp1Change(list, item, change); });
    c.Connect(l->OnMouseDown, [this](ListView& list, MouseButton b, ShiftState s, int x, int y) {
      LstvProp1MouseDown(list, b, s, x, y);
    });
    c.Connect(l->OnMouseMove,
              [this](ListView& list, ShiftState s, int x, int y) { LstvProp1MouseMove(list, s, x, y); });
    c.Connect(l->OnMouseUp, [this](ListView& list, MouseButton b, ShiftState s, int x, int y) {
      LstvProp1MouseUp(list, b, s, x, y);
    });
    c.Connect(l->OnContextPopup,
              [this](ListView& list, Point p, bool& handled) { LstvProp1ContextPopup(list, p, handled); });
    c.Connect(l->OnKeyDown, [this](ListView& list, int key, ShiftState s) { LstvProp1KeyDown(list, key, s); });
  };
  for (ListView* l : LstvProp) wirePageList(l);
  for (ListView* l : LstvDir) {
    wirePageList(l);
    c.Connect(l->OnSelectItem,
              [this](ListView& list, ListItem& item, bool selected) { LstvDir1SelectItem(list, &item, selected); });
  }

  c.Connect(LstvPropUnusedItem->OnChange, [this](ListView& list, ListItem& item, ItemChange change) {
    LstvPropUnusedItemChange(list, item, change);
  });
  c.Connect(LstvPropUnusedItem->OnColumnClick,
            [this](ListView& list, int column) { LstvPropUnusedItemColumnClick(list, column); });
  c.Connect(LstvPropUnusedItem->OnKeyDown,
            [this](ListView& list, int key, ShiftState s) { LstvProp1KeyDown(list, key, s); });

  c.Connect(BbtnPropAdd->OnClick, [this](Button&) { BbtnPropAddClick(); });
  c.Connect(BbtnPropDel->OnClick, [this](Button&) { BbtnPropDelClick(); });

  c.Connect(SbtnDir[0]->OnClick, [this](SpeedButton&) { SbtnDirLeftJustClick(); });
  c.Connect(SbtnDir[1]->OnClick, [this](SpeedButton&) { SbtnDirCenterClick(); });
  c.Connect(SbtnDir[2]->OnClick, [this](SpeedButton&) { SbtnDirRightJustClick(); });

  // One handler for both Default buttons; the sender's Tag picks the tab.
  c.Connect(BtnPropDef->OnClick, [this](Button& b) { BtnPropDefClick(b.Tag()); });
  c.Connect(BtnDirDef->OnClick, [this](Button& b) { BtnPropDefClick(b.Tag()); });

  c.Connect(PageProp->OnMouseDown, [this](PageControl&, MouseButton b, ShiftState s, int x, int y) {
    PagePropMouseDown(b, s, x, y);
  });
  c.Connect(PageProp->OnMouseMove, [this](PageControl&, ShiftState s, int x, int y) { PagePropMouseMove(s, x, y); });
  c.Connect(PageProp->OnMouseUp, [this](PageControl&, MouseButton b, ShiftState s, int x, int y) {
    PagePropMouseUp(b, s, x, y);
  });
  c.Connect(PageProp->OnContextPopup,
            [this](PageControl&, Point p, bool& handled) { PagePropContextPopup(p, handled); });
  c.Connect(TmrImgProp->OnTimer, [this](Timer&) { TmrImgPropTimer(); });
  c.Connect(TmrLvItem->OnTimer, [this](Timer&) { TmrLvItemTimer(); });

  c.Connect(PmnuItem->OnPopup, [this](PopupMenu&) { PmnuItemPopup(); });
  c.Connect(PmnuPage->OnPopup, [this](PopupMenu&) { PmnuPagePopup(); });
  c.Connect(PmnuItemVis->OnClick, [this](MenuItem&) { PmnuItemVisClick(); });
  c.Connect(PmnuItemUnvis->OnClick, [this](MenuItem&) { PmnuItemUnvisClick(); });
  c.Connect(PmnuLeftJust->OnClick, [this](MenuItem&) { SbtnDirLeftJustClick(); });
  c.Connect(PmnuCenter->OnClick, [this](MenuItem&) { SbtnDirCenterClick(); });
  c.Connect(PmnuRightJust->OnClick, [this](MenuItem&) { SbtnDirRightJustClick(); });
  // PmnuPageIns and PmnuPageDel have no command.
  c.Connect(PmnuPageRename->OnClick, [this](MenuItem&) { PmnuPageRenameClick(); });

  c.Connect(EdtRename->OnKeyPress, [this](Edit&, char key) { EdtRenameKeyPress(key); });
  c.Connect(EdtRename->OnExit, [this](Edit&) { EdtRenameExit(); });
}

}  // namespace velko::dialog
