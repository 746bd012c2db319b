// The form object: builds the widgets from the tree, binds them by name and
// connects every widget event to its handler.
#include "dialog/frm_custom.h"

#include <algorithm>
#include <stdexcept>

#include "dialog/dialog_texts.h"
#include "dialog/form_tree.h"
#include "dialog/guard.h"

namespace velko::dialog {

TFrmCustom* FrmCustom = nullptr;

namespace {

template <class T>
T* Bind(FormInstance& form, const std::string& name) {
  T* widget = dynamic_cast<T*>(form.Find(name));
  if (!widget) throw std::logic_error("the form has no widget " + name + " of the expected kind");
  return widget;
}

PopupMenu* BindMenu(FormInstance& form, const std::string& name) {
  PopupMenu* menu = form.FindMenu(name);
  if (!menu) throw std::logic_error("the form has no menu " + name);
  return menu;
}

Timer* BindTimer(FormInstance& form, const std::string& name) {
  Timer* timer = form.FindTimer(name);
  if (!timer) throw std::logic_error("the form has no timer " + name);
  return timer;
}

// For the handlers that have no guard of their own: nothing may be thrown
// into the toolkit's event loop.
template <class Work>
void LastResort(const char* handler, Work&& work) {
  Guarded(std::string("TFrmCustom.") + handler + ": ", texts::kCaptionUnexpected, std::forward<Work>(work));
}

// Drops every connection to the form object, so that nothing the widgets
// raise while they are being torn down reaches a half-destroyed dialog.
void Disconnect(TFrmCustom& f) {
  f.FrmCustom->OnShow = nullptr;
  f.FrmCustom->OnCloseQuery = nullptr;
  for (Button* b : {f.BbtnOk, f.BbtnCancel, f.BbtnUpdate, f.BbtnPropAdd, f.BbtnPropDel, f.BtnPropDef, f.BtnDirDef})
    b->OnClick = nullptr;
  for (PageControl* p : {f.PageCustom, f.PageProp, f.PageDir}) {
    p->OnChange = nullptr;
    p->OnMouseDown = nullptr;
    p->OnMouseMove = nullptr;
    p->OnMouseUp = nullptr;
    p->OnContextPopup = nullptr;
  }
  auto clearList = [](ListView* l) {
    l->OnChanging = nullptr;
    l->OnChange = nullptr;
    l->OnSelectItem = nullptr;
    l->OnColumnClick = nullptr;
    l->OnMouseDown = nullptr;
    l->OnMouseMove = nullptr;
    l->OnMouseUp = nullptr;
    l->OnContextPopup = nullptr;
    l->OnKeyDown = nullptr;
  };
  for (ListView* l : f.LstvProp) clearList(l);
  for (ListView* l : f.LstvDir) clearList(l);
  clearList(f.LstvPropUnusedItem);
  for (SpeedButton* s : f.SbtnDir) s->OnClick = nullptr;
  f.EdtRename->OnKeyPress = nullptr;
  f.EdtRename->OnExit = nullptr;
  for (PopupMenu* m : {f.PmnuItem, f.PmnuPage}) {
    m->OnPopup = nullptr;
    for (int i = 0; i < m->ItemCount(); ++i) m->Item(i).OnClick = nullptr;
  }
  f.TmrLvItem->OnTimer = nullptr;
  f.TmrImgProp->OnTimer = nullptr;
}

}  // namespace

TFrmCustom::TFrmCustom(Toolkit& toolkit, std::string hostExeFolder)
    : form_(toolkit.CreateForm(CustomFormTree())), hostExeFolder_(std::move(hostExeFolder)) {
  BindWidgets();
  WireEvents();
  boxes_ = std::make_unique<report::ScopedMessageBoxPort>(&system().MessageBoxes());
  dialog::FrmCustom = this;
  FormCreate();
}

TFrmCustom::~TFrmCustom() {
  Disconnect(*this);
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
  PnlBtn = Bind<Widget>(f, "PnlBtn");
  BbtnOk = Bind<Button>(f, "BbtnOk");
  BbtnCancel = Bind<Button>(f, "BbtnCancel");
  BbtnUpdate = Bind<Button>(f, "BbtnUpdate");
  PnlCust = Bind<Widget>(f, "PnlCust");
  GrpbCustom = Bind<Widget>(f, "GrpbCustom");
  PageCustom = Bind<PageControl>(f, "PageCustom");
  TabImgProp = Bind<TabSheet>(f, "TabImgProp");
  PnlPropList = Bind<Widget>(f, "PnlPropList");
  BtnPropDef = Bind<Button>(f, "BtnPropDef");
  LblPropUnusedItem = Bind<Widget>(f, "LblPropUnusedItem");
  LstvPropUnusedItem = Bind<ListView>(f, "LstvPropUnusedItem");
  SpltProp = Bind<Widget>(f, "SpltProp");
  PnlPropItem = Bind<Widget>(f, "PnlPropItem");
  PnlPropAlignment = Bind<Widget>(f, "PnlPropAlignment");
  SbtnProp = {Bind<SpeedButton>(f, "SbtnPropLeftJust"), Bind<SpeedButton>(f, "SbtnPropCenter"),
              Bind<SpeedButton>(f, "SbtnPropRightJust")};
  PnlPropMove = Bind<Widget>(f, "PnlPropMove");
  BbtnPropAdd = Bind<Button>(f, "BbtnPropAdd");
  BbtnPropDel = Bind<Button>(f, "BbtnPropDel");
  PageProp = Bind<PageControl>(f, "PageProp");
  for (int k = 0; k < 8; ++k) {
    TabsProp[k] = Bind<TabSheet>(f, "TabsProp" + std::to_string(k + 1));
    LstvProp[k] = Bind<ListView>(f, "LstvProp" + std::to_string(k + 1));
  }
  TabPatSlDir = Bind<TabSheet>(f, "TabPatSlDir");
  PnlDirItem = Bind<Widget>(f, "PnlDirItem");
  BtnDirDef = Bind<Button>(f, "BtnDirDef");
  PnlDirAlignment = Bind<Widget>(f, "PnlDirAlignment");
  SbtnDir = {Bind<SpeedButton>(f, "SbtnDirLeftJust"), Bind<SpeedButton>(f, "SbtnDirCenter"),
             Bind<SpeedButton>(f, "SbtnDirRightJust")};
  PageDir = Bind<PageControl>(f, "PageDir");
  for (int k = 0; k < 3; ++k) {
    TabsDir[k] = Bind<TabSheet>(f, "TabsDir" + std::to_string(k + 1));
    LstvDir[k] = Bind<ListView>(f, "LstvDir" + std::to_string(k + 1));
  }
  EdtRename = Bind<Edit>(f, "EdtRename");
  PmnuItem = BindMenu(f, "PmnuItem");
  PmnuPage = BindMenu(f, "PmnuPage");
  TmrLvItem = BindTimer(f, "TmrLvItem");
  TmrImgProp = BindTimer(f, "TmrImgProp");
}

void TFrmCustom::WireEvents() {
  FrmCustom->OnShow = [this](Window&) { FormShow(); };
  FrmCustom->OnCloseQuery = [this](Window&, bool& canClose) {
    LastResort("FormCloseQuery", [&] { FormCloseQuery(canClose); });
  };
  BbtnOk->OnClick = [this](Button&) { LastResort("BbtnOkClick", [&] { BbtnOkClick(); }); };
  BbtnCancel->OnClick = [this](Button&) { LastResort("BbtnCancelClick", [&] { BbtnCancelClick(); }); };
  BbtnUpdate->OnClick = [this](Button&) { LastResort("BbtnUpdateClick", [&] { BbtnUpdateClick(); }); };

  for (PageControl* p : {PageCustom, PageProp, PageDir}) p->OnChange = [this](PageControl&) { PagePropChange(); };

  auto wirePageList = [this](ListView* l) {
    l->OnChanging = [this](ListView& list, ListItem& item) { LstvProp1Changing(list, item); };
    l->OnChange = [this](ListView& list, ListItem& item, ItemChange change) { LstvProp1Change(list, item, change); };
    l->OnMouseDown = [this](ListView& list, MouseButton b, ShiftState s, int x, int y) {
      LstvProp1MouseDown(list, b, s, x, y);
    };
    l->OnMouseMove = [this](ListView& list, ShiftState s, int x, int y) { LstvProp1MouseMove(list, s, x, y); };
    l->OnMouseUp = [this](ListView& list, MouseButton b, ShiftState s, int x, int y) {
      LstvProp1MouseUp(list, b, s, x, y);
    };
    l->OnContextPopup = [this](ListView& list, Point p, bool& handled) { LstvProp1ContextPopup(list, p, handled); };
    l->OnKeyDown = [this](ListView& list, int key, ShiftState s) { LstvProp1KeyDown(list, key, s); };
  };
  for (ListView* l : LstvProp) wirePageList(l);
  for (ListView* l : LstvDir) {
    wirePageList(l);
    l->OnSelectItem = [this](ListView& list, ListItem& item, bool selected) {
      LstvDir1SelectItem(list, &item, selected);
    };
  }

  LstvPropUnusedItem->OnChange = [this](ListView& list, ListItem& item, ItemChange change) {
    LstvPropUnusedItemChange(list, item, change);
  };
  LstvPropUnusedItem->OnColumnClick = [this](ListView& list, int column) {
    LstvPropUnusedItemColumnClick(list, column);
  };
  LstvPropUnusedItem->OnKeyDown = [this](ListView& list, int key, ShiftState s) { LstvProp1KeyDown(list, key, s); };

  BbtnPropAdd->OnClick = [this](Button&) { BbtnPropAddClick(); };
  BbtnPropDel->OnClick = [this](Button&) { BbtnPropDelClick(); };

  SbtnDir[0]->OnClick = [this](SpeedButton&) { SbtnDirLeftJustClick(); };
  SbtnDir[1]->OnClick = [this](SpeedButton&) { SbtnDirCenterClick(); };
  SbtnDir[2]->OnClick = [this](SpeedButton&) { SbtnDirRightJustClick(); };

  // One handler for both Default buttons; the sender's Tag picks the tab.
  BtnPropDef->OnClick = [this](Button& b) { BtnPropDefClick(b.Tag()); };
  BtnDirDef->OnClick = [this](Button& b) { BtnPropDefClick(b.Tag()); };

  PageProp->OnMouseDown = [this](PageControl&, MouseButton b, ShiftState s, int x, int y) {
    PagePropMouseDown(b, s, x, y);
  };
  PageProp->OnMouseMove = [this](PageControl&, ShiftState s, int x, int y) { PagePropMouseMove(s, x, y); };
  PageProp->OnMouseUp = [this](PageControl&, MouseButton b, ShiftState s, int x, int y) {
    PagePropMouseUp(b, s, x, y);
  };
  PageProp->OnContextPopup = [this](PageControl&, Point p, bool& handled) { PagePropContextPopup(p, handled); };
  TmrImgProp->OnTimer = [this](Timer&) { TmrImgPropTimer(); };
  TmrLvItem->OnTimer = [this](Timer&) { TmrLvItemTimer(); };

  PmnuItem->OnPopup = [this](PopupMenu&) { PmnuItemPopup(); };
  PmnuPage->OnPopup = [this](PopupMenu&) { PmnuPagePopup(); };
  // Items by position: Vis, Unvis, separator, LeftJust, Center, RightJust.
  PmnuItem->Item(0).OnClick = [this](MenuItem&) { PmnuItemVisClick(); };
  PmnuItem->Item(1).OnClick = [this](MenuItem&) { PmnuItemUnvisClick(); };
  PmnuItem->Item(3).OnClick = [this](MenuItem&) { SbtnDirLeftJustClick(); };
  PmnuItem->Item(4).OnClick = [this](MenuItem&) { SbtnDirCenterClick(); };
  PmnuItem->Item(5).OnClick = [this](MenuItem&) { SbtnDirRightJustClick(); };
  // Insert and Delete (positions 0 and 1) have no command.
  PmnuPage->Item(2).OnClick = [this](MenuItem&) { PmnuPageRenameClick(); };

  EdtRename->OnKeyPress = [this](Edit&, char key) { EdtRenameKeyPress(key); };
  EdtRename->OnExit = [this](Edit&) { EdtRenameExit(); };
}

}  // namespace velko::dialog
