#pragma once
// What the dialog and the store share: the twelve tables of one
// customisation, the three file names, and a plain snapshot of the widgets
// that the writers turn into files (the store never reads a widget).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

namespace velko::store {

// The property pages and the directory pages of the dialog: one tab and one
// list each, and one item section each in the files.
inline constexpr std::size_t kPropPageCount = 8;
inline constexpr std::size_t kDirPageCount = 3;

struct Tables {
  std::vector<TPropDirPageIniDt> DefaultDefPages, DefaultDetailPages, DefPages, DetailPages;
  std::vector<TPropDirIniDt> DefaultItems, DefaultUnusedItems, PropItems, UnusedItems;
  std::vector<TPropDirPageIniDt> DefaultDirPages, DirPages;
  std::vector<TPropDirIniDt> DefaultDirColumns, DirColumns;
};

// The names as the host passed them; a file's path is the current directory,
// "/", and the name (the directory asked once per store routine).
struct FileNames {
  std::string PropIniFileName;
  std::string UnusedIniFileName;
  std::string DirIniFileName;
};

struct RowSnapshot {
  std::string Caption;
  bool Checked = false;
  std::optional<std::string> Alignment;  // second-column text; nullopt when the row has none
};

struct SheetSnapshot {
  int Tag = 0;
  std::string Caption;
  std::vector<RowSnapshot> Rows;
};

// Sheets of PageProp in display order, and the unused list's captions in row order.
struct PropSnapshot {
  std::vector<SheetSnapshot> Sheets;
  std::vector<std::string> UnusedCaptions;
};

// Sheets of PageDir in display order.
struct DirSnapshot {
  std::vector<SheetSnapshot> Sheets;
};

}  // namespace velko::store
