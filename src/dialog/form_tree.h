#pragma once
// The form's widget tree as data: kinds, names, nesting, geometry, placement,
// fonts, tags, design captions, the Japanese texts, list settings, menus and
// timers. Every toolkit instantiates the form from this one description, and
// the form object binds its members and writes its texts from it.
#include <cstddef>
#include <string>
#include <vector>

#include "dialog/widgets.h"

namespace velko::text {
class ResourceText;
}  // namespace velko::text

namespace velko::dialog {

// A Japanese text of a node: a resource converted at run time, so the form
// object writes it on every showing over the design text.
using JapaneseText = const text::ResourceText*;

enum class Dock { None, Bottom, Left, Fill };

struct Anchors {
  bool left = true, top = true, right = false, bottom = false;
};

enum class Glyph { None, GreenTick, RedCross, Retry, ChevronsRight, ChevronsLeft, BarsLeft, BarsCenter, BarsRight };

struct ColumnSpec {
  std::string caption;  // design caption
  int width = 0;        // 0: auto-sized to the list width
  int minWidth = 0;
  JapaneseText japaneseCaption = nullptr;
};

struct WidgetSpec {
  WidgetKind kind = WidgetKind::Panel;
  std::string name;
  std::string parent;  // empty for the window
  Rect bounds;         // left, top, right, bottom in the parent's client coordinates (96 dpi)
  Dock dock = Dock::None;
  Anchors anchors;
  int minWidth = 0, minHeight = 0;
  bool hasFont = false;  // false: the parent's font
  Font font;
  int tag = 0;
  std::string caption;  // design caption (ASCII)
  std::string hint;
  JapaneseText japaneseCaption = nullptr;
  JapaneseText japaneseHint = nullptr;
  // What assistive tools say of a widget that shows only a picture.
  JapaneseText accessibleName = nullptr;
  JapaneseText accessibleDescription = nullptr;
  std::string labelledBy;  // the label that names it on the screen
  bool visible = true;
  bool enabled = true;
  bool bevel = false;  // panels
  Glyph glyph = Glyph::None;
  // Lists.
  bool checkBoxes = false;
  bool columnClick = false;
  std::vector<ColumnSpec> columns;
  // Speed buttons.
  int groupIndex = 0;
  bool allowAllUp = false;
  // Page controls.
  bool multiLine = false;
  // Splitter.
  int minPaneSize = 0;
  // Buttons.
  bool cancel = false;            // answers the Esc key
  ModalResult modalResult = ModalResult::None;
};

struct MenuItemSpec {
  std::string name;
  std::string caption;   // design caption; "&" marks the access key; "-" a separator
  std::string shortcut;  // shown beside the item, e.g. "Ctrl+V"
  JapaneseText japaneseCaption = nullptr;
};

struct MenuSpec {
  std::string name;
  std::vector<MenuItemSpec> items;
};

struct TimerSpec {
  std::string name;
  int interval = 0;
  bool enabled = false;
};

struct FormTree {
  std::string windowName;            // "FrmCustom"
  std::string caption;               // design title
  JapaneseText japaneseCaption = nullptr;
  int outerWidth = 0, outerHeight = 0;
  int minOuterWidth = 0, minOuterHeight = 0;
  int clientWidth = 0, clientHeight = 0;  // the client area at the design size
  Font font;
  std::vector<WidgetSpec> widgets;   // parents before children, in creation order
  // The controls Tab visits, in the order a person reads the window: top to
  // bottom, left to right, the buttons along the bottom last. A page control
  // stands for its tab strip. Shift+Tab walks it backwards; every toolkit
  // follows this one list.
  std::vector<std::string> focusOrder;
  std::vector<MenuSpec> menus;
  std::vector<TimerSpec> timers;
};

// The dialog's form.
const FormTree& CustomFormTree();

// The names of the numbered nodes of the pages, k from 0: "TabsProp1", "LstvProp1", ...
std::string PropSheetName(std::size_t k);
std::string PropListName(std::size_t k);
std::string DirSheetName(std::size_t k);
std::string DirListName(std::size_t k);

}  // namespace velko::dialog
