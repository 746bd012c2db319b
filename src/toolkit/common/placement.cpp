#include "toolkit/common/placement.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "dialog/layout.h"

namespace velko::toolkit {

using dialog::Dock;
using dialog::Font;
using dialog::FormTree;
using dialog::Rect;
using dialog::TabSheetBounds;
using dialog::WidgetKind;
using dialog::WidgetSpec;

namespace {

struct Size {
  int width = 0, height = 0;
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  long long p = static_cast<long long>(a) * b;
  long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

const WidgetSpec* FindDesc(const FormTree& tree, const std::string& name) {
  for (const WidgetSpec& w : tree.widgets)
    if (w.name == name) return &w;
  return nullptr;
}

Font EffectiveFont(const FormTree& tree, const WidgetSpec& w) {
  const WidgetSpec* cur = &w;
  while (cur) {
    if (cur->hasFont) return cur->font;
    cur = FindDesc(tree, cur->parent);
  }
  return tree.font;
}

bool IsChildOf(const FormTree& tree, const WidgetSpec& w, const std::string& parent) {
  if (w.parent == parent) return true;
  // The window's children may name it or leave the parent empty.
  return parent == tree.windowName && w.parent.empty();
}

// Client size of a widget of the given outer size.
Size ClientOf(const WidgetSpec& w, Size outer) {
  if (w.kind == WidgetKind::ListView) return {outer.width - 4, outer.height - 4};
  return outer;
}

// One axis of an anchored widget: start, length for the new parent extent.
void PlaceAxis(bool near, bool far, int designStart, int designLength, int designParent, int parent,
               int minLength, int& start, int& length) {
  start = designStart;
  length = designLength;
  if (near && far) {
    length = parent - designStart - (designParent - (designStart + designLength));
  } else if (far) {
    start = parent - (designParent - designStart);
  } else if (!near) {
    // Neither edge: the centre stays at the same fraction of the parent.
    int centre = designStart + designLength / 2;
    start = MulDiv(centre, parent, designParent) - designLength / 2;
  }
  if (length < minLength) length = minLength;
}

// The widest a docked-left panel may be when the splitter right of it keeps
// minPane on both of its sides. available: the width the panel, the splitter
// and the filling pane share.
int ClampPane(const WidgetSpec& panel, const WidgetSpec& splitter, int available, int requested) {
  int minPane = splitter.minPaneSize;
  int low = std::max(minPane, panel.minWidth);
  int high = available - splitter.bounds.Width() - minPane;
  if (high < low) high = low;
  return std::clamp(requested, low, high);
}

// The splitter docked left right after a docked-left panel, if any.
const WidgetSpec* SplitterAfter(const std::vector<const WidgetSpec*>& children, const WidgetSpec* panel) {
  bool seen = false;
  for (const WidgetSpec* c : children) {
    if (c == panel) {
      seen = true;
      continue;
    }
    if (seen && c->dock == Dock::Left) return c->kind == WidgetKind::Splitter ? c : nullptr;
  }
  return nullptr;
}

// Width the docked-left widgets other than the panel and its splitter take.
int OtherLeftWidths(const std::vector<const WidgetSpec*>& children, const WidgetSpec* panel,
                    const WidgetSpec* splitter, const LayoutState& state) {
  int sum = 0;
  for (const WidgetSpec* c : children) {
    if (c->dock != Dock::Left || c == panel || c == splitter) continue;
    auto it = state.dockedWidths.find(c->name);
    sum += it != state.dockedWidths.end() ? it->second : c->bounds.Width();
  }
  return sum;
}

std::vector<const WidgetSpec*> ChildrenOf(const FormTree& tree, const std::string& parent) {
  std::vector<const WidgetSpec*> out;
  for (const WidgetSpec& w : tree.widgets)
    if (IsChildOf(tree, w, parent)) out.push_back(&w);
  return out;
}

// Lays out the children of one parent whose client area is now `now` and was
// `design` in the tree, then recurses into them.
void LayoutChildren(const FormTree& tree, const LayoutState& state, const std::string& parent,
                    const Font& parentFont, bool parentIsPageControl, Size design, Size now,
                    std::map<std::string, Rect>& out) {
  std::vector<const WidgetSpec*> children = ChildrenOf(tree, parent);
  Rect rest{0, 0, now.width, now.height};

  // Docked widgets take their edge in this order, each kind in creation order.
  for (const WidgetSpec* c : children) {
    if (c->dock != Dock::Bottom) continue;
    int h = std::max(c->bounds.Height(), c->minHeight);
    out[c->name] = Rect{rest.left, rest.bottom - h, rest.right, rest.bottom};
    rest.bottom -= h;
  }
  for (const WidgetSpec* c : children) {
    if (c->dock != Dock::Left) continue;
    int w = c->bounds.Width();
    auto it = state.dockedWidths.find(c->name);
    if (it != state.dockedWidths.end()) w = it->second;
    if (const WidgetSpec* s = SplitterAfter(children, c); s && s->minPaneSize > 0) {
      w = ClampPane(*c, *s, now.width - OtherLeftWidths(children, c, s, state), w);
    }
    w = std::max(w, c->minWidth);
    out[c->name] = Rect{rest.left, rest.top, rest.left + w, rest.bottom};
    rest.left += w;
  }
  for (const WidgetSpec* c : children) {
    if (c->dock == Dock::Fill) out[c->name] = rest;
  }

  for (const WidgetSpec* c : children) {
    if (c->dock != Dock::None) continue;
    if (c->kind == WidgetKind::TabSheet && parentIsPageControl) {
      out[c->name] = TabSheetBounds(now.width, now.height, parentFont);
      continue;
    }
    const Rect& d = c->bounds;
    int left, width, top, height;
    PlaceAxis(c->anchors.left, c->anchors.right, d.left, d.Width(), design.width, now.width, c->minWidth, left,
              width);
    PlaceAxis(c->anchors.top, c->anchors.bottom, d.top, d.Height(), design.height, now.height, c->minHeight, top,
              height);
    out[c->name] = Rect{left, top, left + width, top + height};
  }

  for (const WidgetSpec* c : children) {
    const Rect& r = out[c->name];
    Size cDesign = ClientOf(*c, {c->bounds.Width(), c->bounds.Height()});
    if (c->kind == WidgetKind::TabSheet && parentIsPageControl) {
      // The tree may leave a sheet's bounds empty: they follow from the page control.
      const WidgetSpec* pc = FindDesc(tree, parent);
      if (pc) {
        Rect s = TabSheetBounds(pc->bounds.Width(), pc->bounds.Height(), parentFont);
        cDesign = {s.Width(), s.Height()};
      }
    }
    Size cNow = ClientOf(*c, {r.Width(), r.Height()});
    LayoutChildren(tree, state, c->name, EffectiveFont(tree, *c), c->kind == WidgetKind::PageControl, cDesign,
                   cNow, out);
  }
}

}  // namespace

std::map<std::string, Rect> ComputeLayout(const FormTree& tree, const LayoutState& state) {
  Size frame{tree.outerWidth - tree.clientWidth, tree.outerHeight - tree.clientHeight};
  Size minimum{tree.minOuterWidth - frame.width, tree.minOuterHeight - frame.height};
  Size now{std::max(state.clientWidth, minimum.width), std::max(state.clientHeight, minimum.height)};
  std::map<std::string, Rect> out;
  LayoutChildren(tree, state, tree.windowName, tree.font, false, {tree.clientWidth, tree.clientHeight}, now, out);
  return out;
}

const WidgetSpec* PanelLeftOf(const FormTree& tree, const std::string& splitterName) {
  const WidgetSpec* splitter = FindDesc(tree, splitterName);
  if (!splitter) return nullptr;
  const WidgetSpec* panel = nullptr;
  for (const WidgetSpec* s : ChildrenOf(tree, splitter->parent)) {
    if (s == splitter) break;
    if (s->dock == Dock::Left) panel = s;
  }
  return panel;
}

int ClampSplitterWidth(const FormTree& tree, const LayoutState& state, const std::string& splitterName,
                       int requestedWidth) {
  const WidgetSpec* splitter = FindDesc(tree, splitterName);
  if (!splitter || splitter->kind != WidgetKind::Splitter) throw std::invalid_argument("no splitter " + splitterName);
  std::vector<const WidgetSpec*> siblings = ChildrenOf(tree, splitter->parent);
  const WidgetSpec* panel = PanelLeftOf(tree, splitterName);
  if (!panel) return requestedWidth;
  std::map<std::string, Rect> layout = ComputeLayout(tree, state);
  int parentWidth;
  if (splitter->parent == tree.windowName || splitter->parent.empty()) {
    parentWidth = std::max(state.clientWidth, tree.minOuterWidth - (tree.outerWidth - tree.clientWidth));
  } else {
    const WidgetSpec* parent = FindDesc(tree, splitter->parent);
    const Rect& pr = layout.at(splitter->parent);
    parentWidth = ClientOf(*parent, {pr.Width(), pr.Height()}).width;
  }
  int available = parentWidth - OtherLeftWidths(siblings, panel, splitter, state);
  return std::max(ClampPane(*panel, *splitter, available, requestedWidth), panel->minWidth);
}

}  // namespace velko::toolkit
