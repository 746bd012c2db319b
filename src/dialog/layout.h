#pragma once
// The placement rules of the form: docked widgets, fills, anchors (a widget
// anchored left only keeps its vertical centre at the same fraction of its
// parent's height), minimum sizes and the splitter's panes. Both toolkits
// place their widgets with this one routine.
#include <map>
#include <string>

#include "dialog/form_tree.h"

namespace velko::dialog {

struct LayoutState {
  int clientWidth = 0, clientHeight = 0;  // the window's client area
  // Widths of docked-left widgets changed at run time (the splitter drags
  // PnlPropList): name -> width.
  std::map<std::string, int> dockedWidths;
};

// Bounds of every widget of the tree (by name, in its parent's client
// coordinates) for a client size; sizes below the minimum are raised to it.
std::map<std::string, Rect> ComputeLayout(const FormTree& tree, const LayoutState& state);

// The width a splitter drag may give the docked panel left of it, honouring
// the minimum pane size on both sides.
int ClampSplitterWidth(const FormTree& tree, const LayoutState& state, const std::string& splitterName,
                       int requestedWidth);

// Where a page control of the given size and font puts its sheets, in its
// client coordinates: below a tab strip of (font height + 7) px tabs drawn
// from y = 2, with a 4 px frame on the left, right and bottom and 2 px under
// the strip. A 13 px page control of 230 x 397 has 222 x 369 sheets.
Rect TabSheetBounds(int pageWidth, int pageHeight, const Font& pageFont);
int TabHeight(const Font& pageFont);

}  // namespace velko::dialog
