#pragma once
// The placement rules of the form: docked widgets, fills, anchors (a widget
// anchored left only keeps its vertical centre at the same fraction of its
// parent's height), minimum sizes and the splitter's panes. Every toolkit
// places its widgets with this one routine.
#include <map>
#include <string>

#include "dialog/form_tree.h"

namespace velko::toolkit {

struct LayoutState {
  int clientWidth = 0, clientHeight = 0;  // the window's client area
  // Widths of docked-left widgets changed at run time (the splitter drags
  // PnlPropList): name -> width.
  std::map<std::string, int> dockedWidths;
};

// Bounds of every widget of the tree (by name, in its parent's client
// coordinates) for a client size; sizes below the minimum are raised to it.
std::map<std::string, dialog::Rect> ComputeLayout(const dialog::FormTree& tree, const LayoutState& state);

// The panel a splitter resizes: the docked-left widget just left of it
// among its siblings; null when there is none.
const dialog::WidgetSpec* PanelLeftOf(const dialog::FormTree& tree, const std::string& splitterName);

// The width a splitter drag may give the docked panel left of it, honouring
// the minimum pane size on both sides.
int ClampSplitterWidth(const dialog::FormTree& tree, const LayoutState& state, const std::string& splitterName,
                       int requestedWidth);

}  // namespace velko::toolkit
