#pragma once
// The lists of the dialog without widgets: the rows of each property page,
// of the unused list and of each directory page, built from the tables as the
// dialog builds its lists, and the snapshot its OK hands to the writers. The
// dialog fills its widgets from these lists and reads them back before a
// save; velko-settings works on them alone. An edit of the lists (a tick, a
// row moved or reordered, a page renamed or moved, an alignment) is a change
// of these plain values, and the snapshot then takes it to the writers. All
// texts are code page 932.
#include <string>
#include <vector>

#include "store/tables.h"

namespace velko::lists {

// A row with no alignment: property rows, and directory columns whose code is
// none of 0 (left), 1 (centre), 2 (right).
inline constexpr int kNoAlignment = -1;

struct Row {
  std::string Caption;  // the item's or column's name: the row's identity for the writers
  bool Checked = false;
  int Alignment = kNoAlignment;  // shown as the row's second-column text
  bool operator==(const Row&) const = default;
};

// One tab sheet and its list. The tab with Tag k shows element k of
// DetailPages or DirPages; a tab beyond the page records keeps the caption it
// has, lists nothing when built, and is passed over by the writers.
struct Page {
  int Tag = 0;
  std::string Caption;
  bool HasRecord = false;
  std::string Section;  // the record's ItemSection: where the page's rows come from
  std::vector<Row> Rows;
  bool operator==(const Page&) const = default;
};

struct PropLists {
  std::vector<Page> Pages;          // every property tab, in display order
  std::vector<std::string> Unused;  // the unused list's captions, in row order
  bool operator==(const PropLists&) const = default;
};

struct DirLists {
  std::vector<Page> Pages;  // every directory tab, in display order
  bool operator==(const DirLists&) const = default;
};

// The captions the tabs are made with, by Tag: what a tab beyond the page
// records shows in a dialog just opened. Their number is the number of tabs.
const std::vector<std::string>& FirstPropCaptions();
const std::vector<std::string>& FirstDirCaptions();

// The lists built from the working tables, tabs in Tag order. tabCaptions:
// the captions the tabs have now, by Tag (one per tab); the tabs with a page
// record take its name.
PropLists BuildPropLists(const store::Tables& tables, const std::vector<std::string>& tabCaptions);
DirLists BuildDirLists(const store::Tables& tables, const std::vector<std::string>& tabCaptions);
// The same for a dialog just opened.
PropLists BuildPropLists(const store::Tables& tables);
DirLists BuildDirLists(const store::Tables& tables);

// What OK hands to the writers for these lists: the sheets in display order.
store::PropSnapshot Snapshot(const PropLists& lists);
store::DirSnapshot Snapshot(const DirLists& lists);

}  // namespace velko::lists
