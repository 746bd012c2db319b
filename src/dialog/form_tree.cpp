/*
 * Describes the customize window as data: its sizes, widgets, menus and timers, with no widget
 * created here. The first call of CustomFormTree builds the tree and later calls share it. The
 * build goes from the window inwards; TreeBuilder appends each widget with the name of its parent
 * and looks earlier ones up by name, so a page control has to be added, with its size and font,
 * before its sheets. Many captions are only starting texts that the dialog replaces when it is
 * shown.
 */
#include "dialog/form_tree.h"

#include "dialog/layout.h"
#include "text/resource_text.h"

namespace velko::dialog {
namespace {

const text::ResourceText kFace("ＭＳ Ｐゴシック");

Font MakeFont(int height, bool bold = false) { return Font{kFace.sjis(), height, bold}; }

// Turns a position and size into edges: At(247, 0, 89, 25) has its right edge at 336 and its
// bottom at 25.
Rect At(int left, int top, int width, int height) { return Rect{left, top, left + width, top + height}; }

// The flags stand for left, top, right and bottom, in that order.
constexpr Anchors kAll{true, true, true, true};
constexpr Anchors kTopRight{false, true, true, false};
constexpr Anchors kRightBottom{false, false, true, true};
constexpr Anchors kLeftBottom{true, false, false, true};
constexpr Anchors kLeftOnly{true, false, false, false};

class TreeBuilder {
 public:
  explicit TreeBuilder(FormTree& tree) : tree_(tree) {}

  // Set further fields through the returned reference before the next Add, as a growing list may
  // move its entries. Neither the name nor the parent is checked here.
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
    const WidgetSpec& pc = Find(page);
    // Uses the page control's font, not the sheet's: TabImgProp is measured with PageCustom's 15
    // and gets its own 16 only afterwards.
    Rect sheet = TabSheetBounds(pc.bounds.Width(), pc.bounds.Height(), EffectiveFont(pc));
    WidgetSpec& desc = Add(WidgetKind::TabSheet, name, page, sheet);
    desc.tag = tag;
    desc.caption = caption;
    return desc;
  }

  WidgetSpec& AddFillingList(const std::string& name, const std::string& sheet) {
    const WidgetSpec& s = Find(sheet);
    WidgetSpec& desc = Add(WidgetKind::ListView, name, sheet, At(0, 0, s.bounds.Width(), s.bounds.Height()));
    desc.dock = Dock::Fill;
    return desc;
  }

  // Returns the first match, so a second widget of the same name would never be found.
  const WidgetSpec& Find(const std::string& name) const {
    for (const WidgetSpec& w : tree_.widgets)
      if (w.name == name) return w;
    // A misspelled name or a sheet added before its page control ends here.
    throw std::logic_error("form tree: no widget " + name);
  }

  // The widget's own font, else that of the nearest ancestor with one, else the window's.
  // BbtnPropAdd has none and takes the 16 of PnlPropMove.
  Font EffectiveFont(const WidgetSpec& w) const {
    if (w.hasFont) return w.font;
    if (w.parent.empty() || w.parent == tree_.windowName) return tree_.font;
    return EffectiveFont(Find(w.parent));
  }

 private:
  FormTree& tree_;
};

// hasFont must be set along with the font, or EffectiveFont passes over it to the parent's.
void SetFont(WidgetSpec& w, int height, bool bold = false) {
  w.hasFont = true;
  w.font = MakeFont(height, bold);
}

FormTree BuildCustomFormTree() {
  FormTree t;
  t.windowName = "FrmCustom";
  t.caption = "Customize";
  // The outer size is the client size plus 8 across and 34 down for the frame and title bar. The
  // panels are placed in client pixels, where 526 + 32 gives the full 558.
  t.outerWidth = 448;
  t.outerHeight = 592;
  t.minOuterWidth = 448;
  t.minOuterHeight = 448;
  t.clientWidth = 440;
  t.clientHeight = 558;
  t.font = MakeFont(12);

  TreeBuilder b(t);
  const std::string win = t.windowName;

  // Buttons along the bottom.
  b.Add(WidgetKind::Panel, "PnlBtn", win, At(0, 526, 440, 32)).dock = Dock::Bottom;
  {
    WidgetSpec& ok = b.Add(WidgetKind::BitmapButton, "BbtnOk", "PnlBtn", At(247, 0, 89, 25));
    ok.anchors = kRightBottom;
    SetFont(ok, 13);
    ok.caption = "OK";
    ok.enabled = false;
    ok.glyph = Glyph::GreenTick;
    ok.modalResult = ModalResult::Ok;

    WidgetSpec& cancel = b.Add(WidgetKind::BitmapButton, "BbtnCancel", "PnlBtn", At(343, 0, 89, 25));
    cancel.anchors = kRightBottom;
    SetFont(cancel, 13);
    cancel.caption = "Cancel";
    cancel.glyph = Glyph::RedCross;
    cancel.cancel = true;
    cancel.modalResult = ModalResult::Cancel;

    // Has the same rectangle as BbtnCancel, so a change to one position belongs in both.
    WidgetSpec& update = b.Add(WidgetKind::BitmapButton, "BbtnUpdate", "PnlBtn", At(343, 0, 89, 25));
    update.anchors = kRightBottom;
    SetFont(update, 13);
    update.caption = "Update";
    update.enabled = false;
    update.glyph = Glyph::Retry;
  }

  b.Add(WidgetKind::Panel, "PnlCust", win, At(0, 0, 440, 526)).dock = Dock::Fill;
  {
    WidgetSpec& g = b.Add(WidgetKind::GroupBox, "GrpbCustom", "PnlCust", At(8, 8, 425, 510));
    g.anchors = kAll;
    SetFont(g, 16, true);
    g.caption = "Visibled Item and Oreder Setup";
  }
  {
    WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageCustom", "GrpbCustom", At(8, 24, 408, 476));
    pc.anchors = kAll;
    SetFont(pc, 15);
  }

  // The image-property sheet.
  SetFont(b.AddSheet("TabImgProp", "PageCustom", 0, "Image Property"), 16);
  {
    WidgetSpec& p = b.Add(WidgetKind::Panel, "PnlPropList", "TabImgProp", At(0, 0, 121, 446));
    p.dock = Dock::Left;
    p.minWidth = 120;
    SetFont(p, 16);
  }
  {
    WidgetSpec& d = b.Add(WidgetKind::PushButton, "BtnPropDef", "PnlPropList", At(16, 8, 89, 25));
    d.tag = 0;
    SetFont(d, 13);
    d.caption = "Default";
    d.hint = "Restore initial setup.";

    WidgetSpec& l = b.Add(WidgetKind::Label, "LblPropUnusedItem", "PnlPropList", At(8, 48, 81, 13));
    SetFont(l, 13, true);
    l.caption = "Unused Item";

    WidgetSpec& u = b.Add(WidgetKind::ListView, "LstvPropUnusedItem", "PnlPropList", At(8, 64, 113, 369));
    u.anchors = kAll;
    u.minWidth = 100;
    SetFont(u, 13);
    u.columnClick = true;
    u.columns = {ColumnSpec{"Item", 0, 100}};
  }
  {
    WidgetSpec& s = b.Add(WidgetKind::Splitter, "SpltProp", "TabImgProp", At(121, 0, 8, 446));
    s.dock = Dock::Left;
    s.minWidth = 8;
    s.minPaneSize = 120;
  }
  {
    // The left panel, the splitter and this one share the sheet's width: 121 + 8 + 271 = 400.
    WidgetSpec& p = b.Add(WidgetKind::Panel, "PnlPropItem", "TabImgProp", At(129, 0, 271, 446));
    p.dock = Dock::Fill;
    SetFont(p, 16);
  }
  {
    WidgetSpec& a = b.Add(WidgetKind::Panel, "PnlPropAlignment", "PnlPropItem", At(174, 8, 81, 25));
    a.anchors = kTopRight;
    a.visible = false;
    SetFont(a, 13);
    const char* names[] = {"SbtnPropLeftJust", "SbtnPropCenter", "SbtnPropRightJust"};
    const Glyph glyphs[] = {Glyph::BarsLeft, Glyph::BarsCenter, Glyph::BarsRight};
    // A step of 24 for buttons 25 wide makes neighbours share a one-pixel edge: 0 to 25, 24 to 49,
    // 48 to 73.
    for (int i = 0; i < 3; ++i) {
      WidgetSpec& sb = b.Add(WidgetKind::SpeedButton, names[i], "PnlPropAlignment", At(24 * i, 0, 25, 25));
      sb.tag = i;
      sb.glyph = glyphs[i];
      sb.groupIndex = 0;
      sb.allowAllUp = true;
    }
  }
  {
    WidgetSpec& m = b.Add(WidgetKind::Panel, "PnlPropMove", "PnlPropItem", At(0, 176, 25, 97));
    m.anchors = kLeftOnly;
    SetFont(m, 16);

    WidgetSpec& add = b.Add(WidgetKind::BitmapButton, "BbtnPropAdd", "PnlPropMove", At(0, 0, 25, 25));
    add.glyph = Glyph::ChevronsRight;
    WidgetSpec& del = b.Add(WidgetKind::BitmapButton, "BbtnPropDel", "PnlPropMove", At(0, 72, 25, 25));
    del.anchors = kLeftBottom;
    del.glyph = Glyph::ChevronsLeft;
  }
  {
    WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageProp", "PnlPropItem", At(32, 40, 230, 397));
    pc.anchors = kAll;
    SetFont(pc, 13);
    pc.multiLine = false;
  }
  const char* propCaptions[] = {"PatInfo", "ScanInfo", "ScanoInfo", "CtImgInfo",
                                "ImgInfo", "WinInfo",  "FileInfo",  "DcmInfo"};
  // Names count from 1 and tags from 0: TabsProp1 and LstvProp1 have tag 0. The loop's count must
  // match propCaptions.
  for (int k = 0; k < 8; ++k) {
    const std::string n = std::to_string(k + 1);
    b.AddSheet("TabsProp" + n, "PageProp", k, propCaptions[k]);
    WidgetSpec& l = b.AddFillingList("LstvProp" + n, "TabsProp" + n);
    l.tag = k;
    l.checkBoxes = true;
    l.columns = {ColumnSpec{"Item", 0, 100}};
  }

  // The directory sheet.
  SetFont(b.AddSheet("TabPatSlDir", "PageCustom", 1, "Patient Slice Directry"), 16);
  b.Add(WidgetKind::Panel, "PnlDirItem", "TabPatSlDir", At(0, 0, 400, 446)).dock = Dock::Fill;
  {
    WidgetSpec& d = b.Add(WidgetKind::PushButton, "BtnDirDef", "PnlDirItem", At(16, 8, 89, 25));
    d.tag = 1;
    SetFont(d, 13);
    d.caption = "Default";
    d.hint = "Restore initial setup.";
  }
  {
    WidgetSpec& a = b.Add(WidgetKind::Panel, "PnlDirAlignment", "PnlDirItem", At(303, 8, 81, 25));
    a.anchors = kTopRight;
    SetFont(a, 13);
    const char* names[] = {"SbtnDirLeftJust", "SbtnDirCenter", "SbtnDirRightJust"};
    const Glyph glyphs[] = {Glyph::BarsLeft, Glyph::BarsCenter, Glyph::BarsRight};
    for (int i = 0; i < 3; ++i) {
      WidgetSpec& sb = b.Add(WidgetKind::SpeedButton, names[i], "PnlDirAlignment", At(24 * i, 0, 25, 25));
      sb.tag = i;
      sb.glyph = glyphs[i];
      sb.groupIndex = 2;
      // All three may be up, as when the selected rows differ in alignment.
      sb.allowAllUp = true;
    }
  }
  {
    WidgetSpec& pc = b.Add(WidgetKind::PageControl, "PageDir", "PnlDirItem", At(8, 40, 383, 397));
    pc.tag = 1;
    pc.anchors = kAll;
    SetFont(pc, 13);
  }
  // Starting captions; CreateDirList puts the page names in their place.
  const char* dirCaptions[] = {"PatientDir", "SeriesDir", "SliceDir"};
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    b.AddSheet("TabsDir" + n, "PageDir", k, dirCaptions[k]);
    WidgetSpec& l = b.AddFillingList("LstvDir" + n, "TabsDir" + n);
    l.checkBoxes = true;
    l.columns = {ColumnSpec{"Item", 0, 100}, ColumnSpec{"Alignment", 80, 50}};
  }

  // Created last so that it lies over the page control it is laid on.
  {
    WidgetSpec& e = b.Add(WidgetKind::Edit, "EdtRename", "GrpbCustom", At(350, 24, 67, 17));
    e.visible = false;
    SetFont(e, 13);
  }

  // Each entry is a name, a caption and a shortcut. Ctrl+C centres and Ctrl+V shows an item here,
  // rather than copy and paste.
  t.menus = {
      MenuSpec{"PmnuItem",
               {
                   {"PmnuItemVis", "VisibleItem(&V)", "Ctrl+V"},
                   {"PmnuItemUnvis", "UnvisibleItem(&U)", "Ctrl+U"},
                   {"PmnuSprt1", "-", ""},
                   {"PmnuLeftJust", "LeftJust(&L)", "Ctrl+L"},
                   {"PmnuCenter", "Center(&C)", "Ctrl+C"},
                   {"PmnuRightJust", "RightJust(&R)", "Ctrl+R"},
               }},
      MenuSpec{"PmnuPage",
               {
                   {"PmnuPageIns", "InsertPage(&I)", "Ctrl+I"},
                   {"PmnuPageDel", "DeletePage(&D)", "Ctrl+D"},
                   {"PmnuPageRename", "RenamePage(&M)", "Ctrl+M"},
               }},
  };
  // Both must start disabled: the row drag and the tab drag each read the other's enabled timer as
  // a sign that the other is running, and hold back. The intervals 100 and 300 equal the slowest
  // scroll steps, kMaxInterval in drag_rows.cpp and in drag_tabs.cpp.
  t.timers = {TimerSpec{"TmrLvItem", 100, false}, TimerSpec{"TmrImgProp", 300, false}};
  return t;
}

}  // namespace

const FormTree& CustomFormTree() {
  // Built once, even if several threads make the first call together; if the build throws, the
  // next call tries again.
  static const FormTree tree = BuildCustomFormTree();
  return tree;
}

}  // namespace velko::dialog
