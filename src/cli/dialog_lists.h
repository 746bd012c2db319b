#pragma once
// What a freshly shown dialog holds, without a dialog: the tables read as
// its show reads them, the lists it builds from them, and the snapshot its
// OK hands to the writers. All texts are code page 932.
#include <string>
#include <vector>

#include "store/tables.h"

namespace velko::cli {

struct ListRow {
  std::string name;
  bool ticked = false;
  int alignment = -1;  // directory columns: the code 0, 1 or 2, else -1
};

// One tab: its Tag, caption, the section behind it and its rows in order.
struct ListPage {
  int tag = 0;
  std::string name;
  std::string section;
  std::vector<ListRow> rows;
};

struct PropLists {
  std::vector<ListPage> pages;  // the eight property tabs that have a page
  std::vector<ListRow> unused;
};

struct DirLists {
  std::vector<ListPage> pages;  // the three directory tabs that have a page
};

// The show's reading: GetPropIni and GetDirIni, which give the built-in
// defaults for a file that counts as missing. False when a reader failed
// (it has reported).
bool ReadLikeTheDialog(const store::FileNames& files, store::Tables& tables);

// The lists built from the working tables, tabs in their first order.
PropLists BuildPropLists(const store::Tables& tables);
DirLists BuildDirLists(const store::Tables& tables);

// What OK hands to the writers for these lists.
store::PropSnapshot Snapshot(const PropLists& lists);
store::DirSnapshot Snapshot(const DirLists& lists);

}  // namespace velko::cli
