/*
 * Builds the dialog's widget tree as plain data on the first call and hands out that one tree
 * afterwards. Small functions, one per panel or sheet, append nodes to a flat vector through a
 * shared builder, parents before children. Order counts: a page control needs its size and font
 * before its sheets are added, because their bounds come from both, and where panels are docked
 * side by side the filling one comes last. Nodes refer to each other by name, and the form object
 * binds members and events by the same names, so both sides change together.
 */
#include "dialog/form_tree.h"

#include "dialog/dialog_texts.h"
#include "dialog/layout.h"
#include "lists/page_lists.h"
#include "store/tables.h"
#include "text/resource_text.h"

namespace velko::dialog {
namespace {

const text::ResourceText kFace("ＭＳ Ｐゴシック");

Font MakeFont(int height, bool bold = false) { return Font{kFace.sjis(), height, bold}; }

// Turns a position and a size into edges: At(343, 0, 89, 25) gives left 343, top 0, right 432,
// bottom 25.
Rect At(int left, int top, int width, int height) { return Rect{left, top, left + width, top + height}; }

constexpr Anchors kAll{true, true, true, true};
constexpr Anchors kTopRight{false, true, true, false};
constexpr Anchors kRightBottom{false, false, true, true};
constexpr Anchors kLeftBottom{true, false, false, true};
constexpr Anchors kLeftOnly{true, false, false, false};

// Appends nodes to a tree it refers to but does not own, so the tree must outlive it.
class TreeBuilder {
 public:
  explicit TreeBuilder(FormTree& tree) : tree_(tree) {}

  // The returned reference points into a growing vector and holds only until the next Add, which
  // may move every node. Callers therefore finish a node before adding another, its children
  // included. Duplicate names pass here and make BindWidgets throw later.
  WidgetSpec& Add(WidgetKind kind, const std::string& name, const std::string& parent, Rect bounds) {
    WidgetSpec desc;
    desc.kind = kind;
    desc.name = name;
    desc.parent = parent;
    desc.bounds = bounds;
    tree_.widgets.push_back(std::move(desc));
    return tree_.widgets.back();
  }

  // The sheet's bounds follow from its page control, which must exist already.
  WidgetSpec& AddSheet(const std::string& name, const std::string& page, int tag, const std::string& caption) {
    // pc is used up before Add runs, since the push_back there may leave it dangling. The page
    // control's own font must be set by now, or the sheet would be measured with an ancestor's.
    const WidgetSpec& pc = Find(page);
    Rect sheet = TabSheetBounds(pc.bounds.Width(), pc.bounds.Height(), EffectiveFont(pc));
    WidgetSpec& desc = Add(WidgetKind::TabSheet, name, page, sheet);
    desc.tag = tag;
    desc.caption = caption;
    return desc;
  }

  WidgetSpec& AddFillingList(const std::string& name, const std::string& sheet) {
    const WidgetSpec& s = Find(sheet);
    // s is read while the arguments are built, before Add can move that node.
    WidgetSpec& desc = Add(WidgetKind::ListView, name, sheet, At(0, 0, s.bounds.Width(), s.bounds.Height()));
    desc.dock = Dock::Fill;
    return desc;
  }

  // Throws instead of returning null, so adding a sheet before its page control stops the build at
  // once.
  const WidgetSpec& Find(const std::string& name) const {
    for (const WidgetSpec& w : tree_.widgets)
      if (w.name == name) return w;
    throw std::logic_error("form tree: no widget " + name);
  }

  // Climbs the parents to the first with a font of its own and ends at the window's. Without
  // SetFont, PageCustom would get the bold 16 of GrpbCustom.
  Font EffectiveFont(const WidgetSpec& w) const {
    if (w.hasFont) return w.font;
    if (w.parent.empty() || w.parent == tree_.windowName) return tree_.font;
    return EffectiveFont(Find(w.parent));
  }

 private:
  FormTree& tree_;
};

void SetFont(WidgetSpec& w, int height, bool bold = false) {
  w.hasFont = true;
  w.font = MakeFont(height, bold);
}

// The alignment commands' speed buttons, left to right, on a panel of their own.
struct AlignmentButton {
  // Joined to the caller's prefix: "SbtnDir" and "Center" make SbtnDirCenter, a name the form
  // object binds.
  const char* suffix;
  Glyph glyph;
  JapaneseText hint;
};
// The position in this table becomes the button's tag, 0 to 2, and its place on the panel.
const AlignmentButton kAlignmentButtons[] = {
    {"LeftJust", Glyph::BarsLeft, &texts::kHintLeft},
    {"Center", Glyph::BarsCenter, &texts::kHintCenter},
    {"RightJust", Glyph::BarsRight, &texts::kHintRight},
};

// prefix: "SbtnProp" or "SbtnDir"; one group per panel.
void AddAlignmentPanel(TreeBuilder& b, const std::string& name, const std::string& parent, int left,
                       const std::string& prefix, int groupIndex, bool visible) {
  WidgetSpec& a = b.Add(WidgetKind::Panel, name, parent, At(left, 8, 81, 25));
  a.anchors = kTopRight;
  a.visible = visible;
  SetFont(a, 13);
  int i = 0;
  for (const AlignmentButton& button : kAlignmentButtons) {
    // Steps of 24 for buttons 25 wide make neighbours overlap by one pixel: they start at 0, 24
    // and 48, and the last ends at 73, inside the panel's 81. i goes up in the tag line, after the
    // position has used it.
    WidgetSpec& sb = b.Add(WidgetKind::SpeedButton, prefix + button.suffix, name, At(24 * i, 0, 25, 25));
    sb.tag = i++;
    sb.glyph = button.glyph;
    sb.japaneseHint = button.hint;
    sb.groupIndex = groupIndex;
    sb.allowAllUp = true;
  }
}

// tag: the side it restores (0 properties, 1 directories).
void AddDefaultButton(TreeBuilder& b, const std::string& name, const std::string& parent, int tag) {
  WidgetSpec& d = b.Add(WidgetKind::PushButton, name, parent, At(16, 8, 89, 25));
  d.tag = tag;
  SetFont(d, 13);
  d.caption = "Default";
  d.hint = "Restore initial setup.";
  d.japaneseCaption = &texts::kDefault;
  d.japaneseHint = &texts::kDefaultHint;
}

WidgetSpec& AddBottomButton(TreeBuilder& b, const std::string& name, int left, const char* caption,
                            JapaneseText japanese, Glyph glyph) {
  WidgetSpec& w = b.Add(WidgetKind::BitmapButton, name, "PnlBtn", At(left, 0, 89, 25));
  w.anchors = kRightBottom;
  SetFont(w, 13);
  w.caption = caption;
  w.japaneseCaption = japanese;
  w.glyph = glyph;
  return w;
}

// OK, Cancel and Update along the bottom; Update lies where Cancel is and shows instead of it.
void AddButtonPanel(TreeBuilder& b, const std::string& win) {
  // 526 plus 32 makes the client height of 558, and PnlCust is 526 high; the three numbers change
  // together.
  b.Add(WidgetKind::Panel, "PnlBtn", win, At(0, 526, 440, 32)).dock = Dock::Bottom;

  WidgetSpec& ok = AddBottomButton(b, "BbtnOk", 247, "OK", &texts::kOk, Glyph::GreenTick);
  ok.enabled = false;
  ok.modalResult = ModalResult::Ok;

  WidgetSpec& cancel = AddBottomButton(b, "BbtnCancel", 343, "Cancel", &texts::kCancel, Glyph::RedCross);
  cancel.cancel = true;
  cancel.modalResult = ModalResult::Cancel;

  AddBottomButton(b, "BbtnUpdate", 343, "Update", &texts::kUpdate, Glyph::Retry).enabled = false;
}

// The frame around everything above the buttons, and the top-level page control in it.
void AddCustomPanel(TreeBuilder& b, const std::string& win) {
  b.Add(WidgetKind::Panel, "PnlCust", win, At(0, 0, 440, 526)).dock = Dock::Fill;

  WidgetSpec& g = b.Add(WidgetKind::GroupBox, "GrpbCustom", "PnlCust", At(8, 8, 425, 510));
  g.anchors = kAll;
  SetFont(g, 16, true);
  g.caption = "Visibled Item and Oreder Setup";
  g.japaneseCaption = &texts::kGroupCaption;

  WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageCustom", "GrpbCustom", At(8, 24, 408, 476));
  pc.anchors = kAll;
  // Keeps the group box's bold 16 off the tabs, and AddSheet measures both top-level sheets with
  // it.
  SetFont(pc, 15);
}

// The Default button and the unused items, left of the splitter.
void AddPropListPanel(TreeBuilder& b) {
  // The 121 here, 8 for the splitter and 271 for PnlPropItem add up to 400, the width of
  // PnlDirItem on the other sheet.
  WidgetSpec& p = b.Add(WidgetKind::Panel, "PnlPropList", "TabImgProp", At(0, 0, 121, 446));
  p.dock = Dock::Left;
  p.minWidth = 120;
  SetFont(p, 16);

  AddDefaultButton(b, "BtnPropDef", "PnlPropList", 0);

  WidgetSpec& l = b.Add(WidgetKind::Label, "LblPropUnusedItem", "PnlPropList", At(8, 48, 81, 13));
  SetFont(l, 13, true);
  l.caption = "Unused Item";
  l.japaneseCaption = &texts::kUnusedLabel;

  WidgetSpec& u = b.Add(WidgetKind::ListView, "LstvPropUnusedItem", "PnlPropList", At(8, 64, 113, 369));
  u.anchors = kAll;
  u.minWidth = 100;
  SetFont(u, 13);
  u.columnClick = true;
  u.labelledBy = "LblPropUnusedItem";
  u.columns = {ColumnSpec{"Item", 0, 100, &texts::kColumnItem}};

  WidgetSpec& s = b.Add(WidgetKind::Splitter, "SpltProp", "TabImgProp", At(121, 0, 8, 446));
  s.dock = Dock::Left;
  s.minWidth = 8;
  s.minPaneSize = 120;
}

// The property pages, each one list, and the buttons that move items to and from them.
void AddPropItemPanel(TreeBuilder& b) {
  WidgetSpec& p = b.Add(WidgetKind::Panel, "PnlPropItem", "TabImgProp", At(129, 0, 271, 446));
  p.dock = Dock::Fill;
  SetFont(p, 16);

  // Starts hidden, yet its nodes must exist: BindWidgets throws when a member's node is missing.
  AddAlignmentPanel(b, "PnlPropAlignment", "PnlPropItem", 174, "SbtnProp", 0, false);

  WidgetSpec& m = b.Add(WidgetKind::Panel, "PnlPropMove", "PnlPropItem", At(0, 176, 25, 97));
  m.anchors = kLeftOnly;
  SetFont(m, 16);
  WidgetSpec& add = b.Add(WidgetKind::BitmapButton, "BbtnPropAdd", "PnlPropMove", At(0, 0, 25, 25));
  add.glyph = Glyph::ChevronsRight;
  add.accessibleName = &texts::kNamePropAdd;
  add.accessibleDescription = &texts::kDescriptionPropAdd;
  WidgetSpec& del = b.Add(WidgetKind::BitmapButton, "BbtnPropDel", "PnlPropMove", At(0, 72, 25, 25));
  del.anchors = kLeftBottom;
  del.glyph = Glyph::ChevronsLeft;
  del.accessibleName = &texts::kNamePropDel;
  del.accessibleDescription = &texts::kDescriptionPropDel;

  WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageProp", "PnlPropItem", At(32, 40, 230, 397));
  pc.anchors = kAll;
  // Must come before the loop, or AddSheet would measure the pages with the 16 of PnlPropItem.
  SetFont(pc, 13);
  pc.multiLine = false;
  // The tabs' first captions are the lists' own: a tab beyond the page
  // records keeps its caption, and OK writes what the lists hold.
  const std::vector<std::string>& captions = lists::FirstPropCaptions();
  // k runs from 0 while the names count from 1: k = 0 adds TabsProp1 with LstvProp1 in it, both
  // with tag 0. captions[k] is not range checked, so there must be at least kPropPageCount
  // captions.
  for (std::size_t k = 0; k < store::kPropPageCount; ++k) {
    const int tag = static_cast<int>(k);
    b.AddSheet(PropSheetName(k), "PageProp", tag, captions[k]);
    WidgetSpec& l = b.AddFillingList(PropListName(k), PropSheetName(k));
    l.tag = tag;
    l.checkBoxes = true;
    l.columns = {ColumnSpec{"Item", 0, 100, &texts::kColumnItem}};
  }
}

// The sheet is finished before its panels are added, because their Adds may move it.
void AddImagePropertySheet(TreeBuilder& b) {
  WidgetSpec& sheet = b.AddSheet("TabImgProp", "PageCustom", 0, "Image Property");
  SetFont(sheet, 16);
  sheet.japaneseCaption = &texts::kTabImgProp;
  AddPropListPanel(b);
  AddPropItemPanel(b);
}

// The Default button, the alignment commands and the directory pages, each one list.
void AddDirItemPanel(TreeBuilder& b) {
  b.Add(WidgetKind::Panel, "PnlDirItem", "TabPatSlDir", At(0, 0, 400, 446)).dock = Dock::Fill;
  AddDefaultButton(b, "BtnDirDef", "PnlDirItem", 1);
  AddAlignmentPanel(b, "PnlDirAlignment", "PnlDirItem", 303, "SbtnDir", 2, true);

  WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageDir", "PnlDirItem", At(8, 40, 383, 397));
  pc.tag = 1;
  pc.anchors = kAll;
  SetFont(pc, 13);
  const std::vector<std::string>& captions = lists::FirstDirCaptions();
  for (std::size_t k = 0; k < store::kDirPageCount; ++k) {
    b.AddSheet(DirSheetName(k), "PageDir", static_cast<int>(k), captions[k]);
    WidgetSpec& l = b.AddFillingList(DirListName(k), DirSheetName(k));
    l.checkBoxes = true;
    l.columns = {ColumnSpec{"Item", 0, 100, &texts::kColumnItem},
                 ColumnSpec{"Alignment", 80, 50, &texts::kColumnPlacement}};
  }
}

void AddDirectorySheet(TreeBuilder& b) {
  WidgetSpec& sheet = b.AddSheet("TabPatSlDir", "PageCustom", 1, "Patient Slice Directry");
  SetFont(sheet, 16);
  sheet.japaneseCaption = &texts::kTabPatSlDir;
  AddDirItemPanel(b);
}

// Created last so that it lies over the page control it is laid on.
void AddRenameEdit(TreeBuilder& b) {
  WidgetSpec& e = b.Add(WidgetKind::Edit, "EdtRename", "GrpbCustom", At(350, 24, 67, 17));
  e.visible = false;
  SetFont(e, 13);
}

// The unused list stands under its Default button, left of the move buttons
// and the property pages; the rename editor lies over the page tabs.
std::vector<std::string> FocusOrder() {
  // These strings must match node names added above; nothing here checks them. Nodes that start
  // hidden or disabled, such as EdtRename and BbtnUpdate, are listed too.
  std::vector<std::string> order = {"PageCustom", "BtnPropDef", "LstvPropUnusedItem", "BbtnPropAdd", "BbtnPropDel",
                                    "PageProp", "EdtRename"};
  for (std::size_t k = 0; k < store::kPropPageCount; ++k) order.push_back(PropListName(k));
  order.insert(order.end(), {"BtnDirDef", "PageDir"});
  for (std::size_t k = 0; k < store::kDirPageCount; ++k) order.push_back(DirListName(k));
  order.insert(order.end(), {"BbtnOk", "BbtnCancel", "BbtnUpdate"});
  return order;
}

std::vector<MenuSpec> Menus() {
  return {
      MenuSpec{"PmnuItem",
               {
                   {"PmnuItemVis", "VisibleItem(&V)", "Ctrl+V", &texts::kMenuItemVis},
                   {"PmnuItemUnvis", "UnvisibleItem(&U)", "Ctrl+U", &texts::kMenuItemUnvis},
                   {"PmnuSprt1", "-", "", &texts::kMenuSeparator},
                   {"PmnuLeftJust", "LeftJust(&L)", "Ctrl+L", &texts::kMenuLeftJust},
                   {"PmnuCenter", "Center(&C)", "Ctrl+C", &texts::kMenuCenter},
                   {"PmnuRightJust", "RightJust(&R)", "Ctrl+R", &texts::kMenuRightJust},
               }},
      MenuSpec{"PmnuPage",
               {
                   {"PmnuPageIns", "InsertPage(&I)", "Ctrl+I", &texts::kMenuPageIns},
                   {"PmnuPageDel", "DeletePage(&D)", "Ctrl+D", &texts::kMenuPageDel},
                   {"PmnuPageRename", "RenamePage(&M)", "Ctrl+M", &texts::kMenuPageRename},
               }},
  };
}

FormTree BuildCustomFormTree() {
  FormTree t;
  t.windowName = "FrmCustom";
  t.caption = "Customize";
  t.japaneseCaption = &texts::kWindowTitle;
  t.outerWidth = 448;
  t.outerHeight = 592;
  t.minOuterWidth = 448;
  t.minOuterHeight = 448;
  t.clientWidth = 440;
  t.clientHeight = 558;
  t.font = MakeFont(12);

  // b writes straight into t. The window's name and font must be set first, since EffectiveFont
  // compares with the one and falls back on the other.
  TreeBuilder b(t);
  AddButtonPanel(b, t.windowName);
  AddCustomPanel(b, t.windowName);
  AddImagePropertySheet(b);
  AddDirectorySheet(b);
  AddRenameEdit(b);
  t.focusOrder = FocusOrder();
  t.menus = Menus();
  // Both timers start stopped, at the longest interval their tick handlers set, 100 and 300 ms;
  // the mouse move handlers switch them on.
  t.timers = {TimerSpec{"TmrLvItem", 100, false}, TimerSpec{"TmrImgProp", 300, false}};
  return t;
}

}  // namespace

const FormTree& CustomFormTree() {
  // Kept until the program ends, so callers may hold references into it. If the build throws,
  // nothing is kept and the next call tries again.
  static const FormTree tree = BuildCustomFormTree();
  return tree;
}

// The form object takes its bindings and wires from these four functions too, so the numbered
// names agree on both sides.
std::string PropSheetName(std::size_t k) { return "TabsProp" + std::to_string(k + 1); }
std::string PropListName(std::size_t k) { return "LstvProp" + std::to_string(k + 1); }
std::string DirSheetName(std::size_t k) { return "TabsDir" + std::to_string(k + 1); }
std::string DirListName(std::size_t k) { return "LstvDir" + std::to_string(k + 1); }

}  // namespace velko::dialog
