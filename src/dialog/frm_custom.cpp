// The form object: builds the widgets from the tree, binds a member to each
// node of the tree, connects every event to its handler and writes the
// tree's Japanese texts.
#include "dialog/frm_custom.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "dialog/dialog_texts.h"
#include "dialog/form_tree.h"
#include "dialog/guard.h"
#include "store/file_io.h"
#include "text/resource_text.h"

namespace velko::dialog {

// Points at the form object constructed last and does not own it; the destructor clears it.
TFrmCustom* FrmCustom = nullptr;

namespace {

// Goes through the menus the tree describes and skips one the form does not have. The first match
// wins, so item names must be unique across both menus. Returns null when nothing matches, which
// NodeOf turns into an exception.
MenuItem* MenuItemNamed(FormInstance& form, const std::string& name) {
  for (const MenuSpec& menuDesc : CustomFormTree().menus) {
    PopupMenu* menu = form.FindMenu(menuDesc.name);
    for (int i = 0; menu && i < menu->ItemCount(); ++i)
      if (menu->Item(i).Name() == name) return &menu->Item(i);
  }
  return nullptr;
}

// The form's object for a node of the tree, by the node's name.
template <class T>
T& NodeOf(FormInstance& form, const std::string& name) {
  T* node = nullptr;
  // The requested type picks the lookup at compile time, because the window, menus, menu items and
  // timers are not reached through form.Find.
  if constexpr (std::is_same_v<T, Window>) {
    if (name == CustomFormTree().windowName) node = &form.window();
  } else if constexpr (std::is_same_v<T, PopupMenu>) {
    node = form.FindMenu(name);
  } else if constexpr (std::is_same_v<T, MenuItem>) {
    node = MenuItemNamed(form, name);
  } else if constexpr (std::is_same_v<T, Timer>) {
    node = form.FindTimer(name);
  } else {
    // The cast gives null for a widget of another kind, so asking for a Button under a panel's
    // name ends in the throw below. Asking for the base Widget accepts every kind.
    node = dynamic_cast<T*>(form.Find(name));
  }
  if (!node) throw std::logic_error("the form has no " + name + " of the expected kind");
  return *node;
}

// ---- Binding: which member holds each node of the tree

using MemberSlot = std::variant<Window**, Widget**, Button**, SpeedButton**, ListView**, PageControl**, TabSheet**,
                                Edit**, PopupMenu**, MenuItem**, Timer**>;

// Pairs a node's name with the address of the member that will point to it. The slot's type also
// states which kind of node is expected.
struct MemberBinding {
  std::string node;
  MemberSlot slot;
};

// A new node in the tree needs a row here, and a row needs a node; BindWidgets throws on either
// mismatch. Each slot takes its type from the member, so panels, the group box, the label and the
// splitter need members of one of the types in MemberSlot.
std::vector<MemberBinding> MemberBindings(TFrmCustom& f) {
  std::vector<MemberBinding> b = {
      {CustomFormTree().windowName, &f.FormWindow},
      {"PnlBtn", &f.PnlBtn},
      {"BbtnOk", &f.BbtnOk},
      {"BbtnCancel", &f.BbtnCancel},
      {"BbtnUpdate", &f.BbtnUpdate},
      {"PnlCust", &f.PnlCust},
      {"GrpbCustom", &f.GrpbCustom},
      {"PageCustom", &f.PageCustom},
      {"TabImgProp", &f.TabImgProp},
      {"PnlPropList", &f.PnlPropList},
      {"BtnPropDef", &f.BtnPropDef},
      {"LblPropUnusedItem", &f.LblPropUnusedItem},
      {"LstvPropUnusedItem", &f.LstvPropUnusedItem},
      {"SpltProp", &f.SpltProp},
      {"PnlPropItem", &f.PnlPropItem},
      {"PnlPropAlignment", &f.PnlPropAlignment},
      {"SbtnPropLeftJust", &f.SbtnProp[0]},
      {"SbtnPropCenter", &f.SbtnProp[1]},
      {"SbtnPropRightJust", &f.SbtnProp[2]},
      {"PnlPropMove", &f.PnlPropMove},
      {"BbtnPropAdd", &f.BbtnPropAdd},
      {"BbtnPropDel", &f.BbtnPropDel},
      {"PageProp", &f.PageProp},
      {"TabPatSlDir", &f.TabPatSlDir},
      {"PnlDirItem", &f.PnlDirItem},
      {"BtnDirDef", &f.BtnDirDef},
      {"PnlDirAlignment", &f.PnlDirAlignment},
      {"SbtnDirLeftJust", &f.SbtnDir[0]},
      {"SbtnDirCenter", &f.SbtnDir[1]},
      {"SbtnDirRightJust", &f.SbtnDir[2]},
      {"PageDir", &f.PageDir},
      {"EdtRename", &f.EdtRename},
      {"PmnuItem", &f.PmnuItem},
      {"PmnuItemVis", &f.PmnuItemVis},
      {"PmnuItemUnvis", &f.PmnuItemUnvis},
      {"PmnuSprt1", &f.PmnuSprt1},
      {"PmnuLeftJust", &f.PmnuLeftJust},
      {"PmnuCenter", &f.PmnuCenter},
      {"PmnuRightJust", &f.PmnuRightJust},
      {"PmnuPage", &f.PmnuPage},
      {"PmnuPageIns", &f.PmnuPageIns},
      {"PmnuPageDel", &f.PmnuPageDel},
      {"PmnuPageRename", &f.PmnuPageRename},
      {"TmrLvItem", &f.TmrLvItem},
      {"TmrImgProp", &f.TmrImgProp},
  };
  // The numbered pages use the same counts and name functions as the tree, so changing a page
  // count needs no new rows.
  for (std::size_t k = 0; k < store::kPropPageCount; ++k) {
    b.push_back({PropSheetName(k), &f.TabsProp[k]});
    b.push_back({PropListName(k), &f.LstvProp[k]});
  }
  for (std::size_t k = 0; k < store::kDirPageCount; ++k) {
    b.push_back({DirSheetName(k), &f.TabsDir[k]});
    b.push_back({DirListName(k), &f.LstvDir[k]});
  }
  return b;
}

// Every node of the tree in order: the window, the widgets, each menu and its items, the timers.
std::vector<std::string> NodeNames(const FormTree& tree) {
  // Widgets, menus, menu items and timers share one list, so a name may occur once in the whole
  // tree, whatever its kind.
  std::vector<std::string> names{tree.windowName};
  for (const WidgetSpec& w : tree.widgets) names.push_back(w.name);
  for (const MenuSpec& m : tree.menus) {
    names.push_back(m.name);
    for (const MenuItemSpec& item : m.items) names.push_back(item.name);
  }
  for (const TimerSpec& t : tree.timers) names.push_back(t.name);
  return names;
}

// ---- Wiring: which handler each event of a node runs

// For the handlers that have no guard of their own: nothing may be thrown
// into the toolkit's event loop.
template <class Work>
void LastResort(const char* handler, Work&& work) {
  // The handler's name is completed here for the report: "BbtnOkClick" becomes
  // "TFrmCustom.BbtnOkClick: ".
  Guarded(std::string("TFrmCustom.") + handler + ": ", texts::kCaptionUnexpected, std::forward<Work>(work));
}

// A handler member that hears the event's arguments, with its sender first
// where it takes one.
template <auto Handler>
struct Call {
  template <class Sender, class... Args>
  void operator()(TFrmCustom& f, Sender& sender, Args&&... args) const {
    // Tests whether the handler accepts the sender. LstvProp1MouseDown takes the list first and
    // gets it; PagePropMouseDown starts with the button, so the sender is dropped. A handler that
    // fits neither form does not compile.
    if constexpr (std::is_invocable_v<decltype(Handler), TFrmCustom&, Sender&, Args...>)
      std::invoke(Handler, f, sender, std::forward<Args>(args)...);
    else
      std::invoke(Handler, f, std::forward<Args>(args)...);
  }
};

// The same under LastResort, which reports it as handler.
template <auto Handler>
struct Guard {
  const char* handler;
  template <class Sender, class... Args>
  void operator()(TFrmCustom& f, Sender& sender, Args&&... args) const {
    LastResort(handler, [&] { Call<Handler>{}(f, sender, std::forward<Args>(args)...); });
  }
};

// One connection still to be made. connect gets the form object as an argument and holds none
// itself, so a single list of wires serves every form object.
struct Wire {
  std::string node;
  std::function<void(TFrmCustom&, FormInstance&, Connections&)> connect;
};

// event of node -> handler(form object, sender, the event's arguments).
template <class Node, class... Args, class Handler>
Wire On(std::string node, std::function<void(Node&, Args...)> Node::*event, Handler handler) {
  // The node is looked up when the wire is connected, so a wrong name or kind throws while the
  // form object is constructed. The inner lambda keeps a reference to the form object, which is
  // why the destructor disconnects first. Parameters have the event's declared types, so a
  // reference argument reaches the handler as a reference.
  return Wire{node, [node, event, handler](TFrmCustom& f, FormInstance& form, Connections& c) {
                c.Connect(NodeOf<Node>(form, node).*event,
                          [&f, handler](Node& sender, Args... args) { handler(f, sender, args...); });
              }};
}

// What every property page list and every directory page list hears.
void AddPageListWires(std::vector<Wire>& w, const std::string& list) {
  // All page lists share the LstvProp1 handlers and are told apart by the sender. The mouse
  // handlers belong together: the press records PressedItem, the move starts or stops the scroll
  // timer, and the release compares the drop row with PressedItem before it moves anything.
  w.push_back(On(list, &ListView::OnChanging, Call<&TFrmCustom::LstvProp1Changing>{}));
  w.push_back(On(list, &ListView::OnChange, Call<&TFrmCustom::LstvProp1Change>{}));
  w.push_back(On(list, &ListView::OnMouseDown, Call<&TFrmCustom::LstvProp1MouseDown>{}));
  w.push_back(On(list, &ListView::OnMouseMove, Call<&TFrmCustom::LstvProp1MouseMove>{}));
  w.push_back(On(list, &ListView::OnMouseUp, Call<&TFrmCustom::LstvProp1MouseUp>{}));
  w.push_back(On(list, &ListView::OnContextPopup, Call<&TFrmCustom::LstvProp1ContextPopup>{}));
  w.push_back(On(list, &ListView::OnKeyDown, Call<&TFrmCustom::LstvProp1KeyDown>{}));
}

std::vector<Wire> MakeWiring() {
  const std::string& win = CustomFormTree().windowName;
  // One handler for both Default buttons; the sender's Tag picks the tab.
  auto restoreDefaults = [](TFrmCustom& f, Button& sender) { f.BtnPropDefClick(sender.Tag()); };
  // Call adds no protection, so a handler wired with it has to catch its own failures, as the drag
  // handlers do through Guarded. One that does not belongs in Guard. The alignment items of
  // PmnuItem run the same handlers as the speed buttons of the directory side.
  std::vector<Wire> w = {
      On(win, &Window::OnShow, Call<&TFrmCustom::FormShow>{}),
      On(win, &Window::OnCloseQuery, Guard<&TFrmCustom::FormCloseQuery>{"FormCloseQuery"}),
      On("BbtnOk", &Button::OnClick, Guard<&TFrmCustom::BbtnOkClick>{"BbtnOkClick"}),
      On("BbtnCancel", &Button::OnClick, Guard<&TFrmCustom::BbtnCancelClick>{"BbtnCancelClick"}),
      On("BbtnUpdate", &Button::OnClick, Guard<&TFrmCustom::BbtnUpdateClick>{"BbtnUpdateClick"}),
      On("PageCustom", &PageControl::OnChange, Call<&TFrmCustom::PagePropChange>{}),
      On("PageProp", &PageControl::OnChange, Call<&TFrmCustom::PagePropChange>{}),
      On("PageDir", &PageControl::OnChange, Call<&TFrmCustom::PagePropChange>{}),
      On("LstvPropUnusedItem", &ListView::OnChange, Call<&TFrmCustom::LstvPropUnusedItemChange>{}),
      On("LstvPropUnusedItem", &ListView::OnColumnClick, Call<&TFrmCustom::LstvPropUnusedItemColumnClick>{}),
      On("LstvPropUnusedItem", &ListView::OnKeyDown, Call<&TFrmCustom::LstvProp1KeyDown>{}),
      On("BbtnPropAdd", &Button::OnClick, Call<&TFrmCustom::BbtnPropAddClick>{}),
      On("BbtnPropDel", &Button::OnClick, Call<&TFrmCustom::BbtnPropDelClick>{}),
      On("SbtnDirLeftJust", &SpeedButton::OnClick, Call<&TFrmCustom::SbtnDirLeftJustClick>{}),
      On("SbtnDirCenter", &SpeedButton::OnClick, Call<&TFrmCustom::SbtnDirCenterClick>{}),
      On("SbtnDirRightJust", &SpeedButton::OnClick, Call<&TFrmCustom::SbtnDirRightJustClick>{}),
      On("BtnPropDef", &Button::OnClick, restoreDefaults),
      On("BtnDirDef", &Button::OnClick, restoreDefaults),
      On("PageProp", &PageControl::OnMouseDown, Call<&TFrmCustom::PagePropMouseDown>{}),
      On("PageProp", &PageControl::OnMouseMove, Call<&TFrmCustom::PagePropMouseMove>{}),
      On("PageProp", &PageControl::OnMouseUp, Call<&TFrmCustom::PagePropMouseUp>{}),
      On("PageProp", &PageControl::OnContextPopup, Call<&TFrmCustom::PagePropContextPopup>{}),
      On("PageProp", &PageControl::OnKeyDown, Call<&TFrmCustom::PagePropKeyDown>{}),
      On("TmrImgProp", &Timer::OnTimer, Call<&TFrmCustom::TmrImgPropTimer>{}),
      On("TmrLvItem", &Timer::OnTimer, Call<&TFrmCustom::TmrLvItemTimer>{}),
      On("PmnuItem", &PopupMenu::OnPopup, Call<&TFrmCustom::PmnuItemPopup>{}),
      On("PmnuPage", &PopupMenu::OnPopup, Call<&TFrmCustom::PmnuPagePopup>{}),
      On("PmnuItemVis", &MenuItem::OnClick, Call<&TFrmCustom::PmnuItemVisClick>{}),
      On("PmnuItemUnvis", &MenuItem::OnClick, Call<&TFrmCustom::PmnuItemUnvisClick>{}),
      On("PmnuLeftJust", &MenuItem::OnClick, Call<&TFrmCustom::SbtnDirLeftJustClick>{}),
      On("PmnuCenter", &MenuItem::OnClick, Call<&TFrmCustom::SbtnDirCenterClick>{}),
      On("PmnuRightJust", &MenuItem::OnClick, Call<&TFrmCustom::SbtnDirRightJustClick>{}),
      // PmnuPageIns and PmnuPageDel have no command.
      On("PmnuPageRename", &MenuItem::OnClick, Call<&TFrmCustom::PmnuPageRenameClick>{}),
      On("EdtRename", &Edit::OnKeyPress, Call<&TFrmCustom::EdtRenameKeyPress>{}),
      On("EdtRename", &Edit::OnExit, Call<&TFrmCustom::EdtRenameExit>{}),
  };
  for (std::size_t k = 0; k < store::kPropPageCount; ++k) AddPageListWires(w, PropListName(k));
  for (std::size_t k = 0; k < store::kDirPageCount; ++k) {
    AddPageListWires(w, DirListName(k));
    // Only the directory lists hear selection. The lambda is needed because the event passes the
    // item by reference and the handler takes a pointer.
    w.push_back(On(DirListName(k), &ListView::OnSelectItem,
                   [](TFrmCustom& f, ListView& list, ListItem& item, bool selected) {
                     f.LstvDir1SelectItem(list, &item, selected);
                   }));
  }
  return w;
}

// Built once and reused by each form object.
const std::vector<Wire>& Wiring() {
  static const std::vector<Wire> wiring = MakeWiring();
  return wiring;
}

// ---- The Japanese texts of the tree's nodes

template <class Node>
void WriteCaption(Node& node, JapaneseText text) {
  // A null text leaves the design caption as it is.
  if (text) node.SetCaption(*text);
}

// Writes the window's caption, then the widgets' texts, then the menu items'. The accessible names
// and descriptions are not written here.
void WriteJapaneseTexts(const FormTree& tree, FormInstance& form) {
  WriteCaption(form.window(), tree.japaneseCaption);
  for (const WidgetSpec& desc : tree.widgets) {
    bool columns = false;
    for (const ColumnSpec& c : desc.columns) columns = columns || c.japaneseCaption;
    // The numbered page sheets have no Japanese caption, so they are passed over and a page keeps
    // whatever caption it has at the time.
    if (!desc.japaneseCaption && !desc.japaneseHint && !columns) continue;
    Widget& w = NodeOf<Widget>(form, desc.name);
    WriteCaption(w, desc.japaneseCaption);
    if (desc.japaneseHint) w.SetHint(*desc.japaneseHint);
    if (!columns) continue;
    // Column captions need the node as a ListView, so a node of another kind with column texts
    // would throw here.
    ListView& list = NodeOf<ListView>(form, desc.name);
    // The position in desc.columns is the list's column number, so the specs must stay in column
    // order.
    for (std::size_t c = 0; c < desc.columns.size(); ++c)
      if (desc.columns[c].japaneseCaption) list.SetColumnCaption(static_cast<int>(c), *desc.columns[c].japaneseCaption);
  }
  for (const MenuSpec& menu : tree.menus)
    for (const MenuItemSpec& item : menu.items) WriteCaption(NodeOf<MenuItem>(form, item.name), item.japaneseCaption);
}

}  // namespace

// Members are initialised in the order the class declares them, so files_ must stay declared ahead
// of settingsFiles_, which reads the names out of it. files and hostExeFolder are moved from and
// must not be used in the body.
TFrmCustom::TFrmCustom(Toolkit& toolkit, store::FileNames files, std::string hostExeFolder)
    : form_(toolkit.CreateForm(CustomFormTree())),
      files_(std::move(files)),
      settingsFiles_(std::make_unique<store::ScopedSettingsFiles>(
          std::vector<std::string>{files_.PropIniFileName, files_.UnusedIniFileName, files_.DirIniFileName})),
      hostExeFolder_(std::move(hostExeFolder)) {
  // Binding comes before wiring because the handlers use the bound members, such as TmrLvItem,
  // without a null check. FormCreate runs last, with members, events, the message box port and
  // FrmCustom in place.
  BindWidgets();
  WireEvents();
  boxes_ = std::make_unique<report::ScopedMessageBoxPort>(&system().MessageBoxes());
  FrmCustom = this;
  FormCreate();
}

TFrmCustom::~TFrmCustom() {
  // Goes first: the connected lambdas refer to this object, and an event arriving later would
  // reach members already destroyed.
  connections_.DisconnectAll();
  // A form object constructed later may have taken the pointer over, and it must keep it.
  if (FrmCustom == this) FrmCustom = nullptr;
  boxes_.reset();
}

ModalResult TFrmCustom::ShowModal() { return FormWindow->ShowModal(); }

// True for the property and directory page lists, false for null and for the unused list.
bool TFrmCustom::IsPageList(const ListView* list) const {
  if (!list) return false;
  return std::find(LstvProp.begin(), LstvProp.end(), list) != LstvProp.end() || IsDirList(list);
}

bool TFrmCustom::IsDirList(const ListView* list) const {
  return list && std::find(LstvDir.begin(), LstvDir.end(), list) != LstvDir.end();
}

// Matches members and nodes one to one and throws on any difference, so after it returns each
// bound member points to a node of the right kind. It needs form_ to exist already.
void TFrmCustom::BindWidgets() {
  std::map<std::string, MemberSlot> unbound;
  // emplace refuses a name already in the map, which shows that two rows claim one node.
  for (MemberBinding& b : MemberBindings(*this))
    if (!unbound.emplace(b.node, b.slot).second) throw std::logic_error("two members hold the node " + b.node);
  for (const std::string& name : NodeNames(CustomFormTree())) {
    auto it = unbound.find(name);
    if (it == unbound.end()) throw std::logic_error("no member holds the form's node " + name);
    // The slot is a pointer to the member, so removing two pointers gives the node's type: a
    // Button** slot asks for NodeOf<Button> and stores its address.
    std::visit(
        [&](auto* slot) {
          using Node = std::remove_pointer_t<std::remove_pointer_t<decltype(slot)>>;
          *slot = &NodeOf<Node>(*form_, name);
        },
        it->second);
    // Erasing does two checks: a second node with the same name finds no entry and throws above,
    // and whatever is left after the loop is a member without a node.
    unbound.erase(it);
  }
  if (!unbound.empty()) throw std::logic_error("the form tree has no node " + unbound.begin()->first);
}

// Runs after BindWidgets. connections_ collects the connections so that the destructor can end
// them together.
void TFrmCustom::WireEvents() {
  for (const Wire& w : Wiring()) w.connect(*this, *form_, connections_);
}

void TFrmCustom::TrnsJpnForm() {
  // A failure partway leaves the texts written so far in place and the remaining nodes as they
  // were.
  Guarded(texts::kWhereTrnsJpnForm, texts::kCaptionTrnsJpnForm, [&] { WriteJapaneseTexts(CustomFormTree(), *form_); });
}

}  // namespace velko::dialog
