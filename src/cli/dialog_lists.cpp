/*
 * Turns loaded settings tables into the tab lists a dialog would show, and those lists into the
 * snapshots its writers take. Data runs one way: ReadLikeTheDialog fills the tables,
 * BuildPropLists and BuildDirLists copy them into tabs and rows, and the matching Snapshot
 * overload copies those again. The lists own their strings, so they stay valid when the tables
 * change or go away.
 */
#include "cli/dialog_lists.h"

#include <algorithm>

#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::cli {
namespace {

constexpr std::size_t kPropTabs = store::kPropPageCount;
constexpr std::size_t kDirTabs = store::kDirPageCount;

}  // namespace

// The dialog's own readers: a file that counts as missing gives what the
// dialog shows for it.
bool ReadLikeTheDialog(const store::FileNames& files, store::Tables& t) {
  // Both readers run even when the first one fails; joining the calls with && would leave the
  // directory tables unread in that case.
  const bool prop = store::GetPropIni(files, t);
  const bool dir = store::GetDirIni(files, t);
  return prop && dir;
}

PropLists BuildPropLists(const store::Tables& t) {
  PropLists lists;
  // With fewer pages than tabs only the existing pages get a list; pages beyond the tab count get
  // none.
  const std::size_t n = std::min(kPropTabs, t.DetailPages.size());
  for (std::size_t k = 0; k < n; ++k)
    lists.pages.push_back(ListPage{static_cast<int>(k), t.DetailPages[k].Name, t.DetailPages[k].ItemSection, {}});
  for (const auto& item : t.UnusedItems) lists.unused.push_back(ListRow{item.Name, item.Visible == 1, -1});
  for (const auto& item : t.PropItems) {
    // listed on the first page of its section only
    auto page = std::find_if(lists.pages.begin(), lists.pages.end(),
                             [&](const ListPage& p) { return p.section == item.Section; });
    // An item whose section no listed page has is left out of the lists, and so out of the
    // snapshot.
    if (page != lists.pages.end()) page->rows.push_back(ListRow{item.Name, item.Visible == 1, -1});
  }
  return lists;
}

DirLists BuildDirLists(const store::Tables& t) {
  DirLists lists;
  const std::size_t n = std::min(kDirTabs, t.DirPages.size());
  for (std::size_t k = 0; k < n; ++k)
    lists.pages.push_back(ListPage{static_cast<int>(k), t.DirPages[k].Name, t.DirPages[k].ItemSection, {}});
  for (const auto& column : t.DirColumns) {
    // The first tab whose caption occurs in the name of a page of the
    // column's section takes the column, as the dialog places it.
    ListPage* target = nullptr;
    for (const auto& page : t.DirPages) {
      if (page.ItemSection != column.Section) continue;
      for (ListPage& tab : lists.pages) {
        // An empty caption has to be skipped, because find would report it at position 0 of every
        // page name and that tab would take the column.
        if (!tab.name.empty() && page.Name.find(tab.name) != std::string::npos) {
          target = &tab;
          break;
        }
      }
      if (target) break;
    }
    // A code that has no text is kept as -1, the value ListRow uses for no alignment.
    const bool known = store::texts::AlignmentText(column.Alignment) != nullptr;
    if (target) target->rows.push_back(ListRow{column.Name, column.Visible == 1, known ? column.Alignment : -1});
  }
  return lists;
}

namespace {

store::SheetSnapshot Sheet(const ListPage& page, bool withAlignment) {
  store::SheetSnapshot sheet{page.tag, page.name, {}};
  for (const ListRow& row : page.rows) {
    store::RowSnapshot r{row.name, row.ticked, std::nullopt};
    if (withAlignment) {
      if (const std::string* text = store::texts::AlignmentText(row.alignment)) r.Alignment = *text;
    }
    sheet.Rows.push_back(std::move(r));
  }
  return sheet;
}

}  // namespace

store::PropSnapshot Snapshot(const PropLists& lists) {
  store::PropSnapshot snap;
  for (const ListPage& page : lists.pages) snap.Sheets.push_back(Sheet(page, false));
  for (const ListRow& row : lists.unused) snap.UnusedCaptions.push_back(row.name);
  return snap;
}

store::DirSnapshot Snapshot(const DirLists& lists) {
  store::DirSnapshot snap;
  for (const ListPage& page : lists.pages) snap.Sheets.push_back(Sheet(page, true));
  return snap;
}

}  // namespace velko::cli
