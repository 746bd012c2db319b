/*
 * Builds plain tab and row lists from the loaded tables, and turns such lists into the snapshots
 * for the writers. Both builders first make one tab per caption, paired with the page records by
 * index, then give each item or column to at most one tab, so rows keep table order. Property
 * items go by equal section, directory columns by a caption found inside a page name. The
 * snapshots read only the lists, so an edit made there carries over without the tables.
 */
#include "lists/page_lists.h"

#include <algorithm>

#include "store/store_texts.h"

namespace velko::lists {
namespace {

// The tabs named by tabCaptions, those with a page record named after it.
std::vector<Page> Tabs(const std::vector<store::TPropDirPageIniDt>& records, const std::vector<std::string>& tabCaptions) {
  std::vector<Page> tabs;
  tabs.reserve(tabCaptions.size());
  for (std::size_t k = 0; k < tabCaptions.size(); ++k) {
    Page tab{static_cast<int>(k), tabCaptions[k], false, {}, {}};
    // With 8 captions and 5 records, tabs 0 to 4 take their record's name and section and tabs 5
    // to 7 keep the caption given. Records past the last caption get no tab.
    if (k < records.size()) {
      tab.Caption = records[k].Name;
      tab.HasRecord = true;
      tab.Section = records[k].ItemSection;
    }
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

// Ticked when Visible is 1; no other value ticks.
Row RowOf(const store::TPropDirIniDt& record, int alignment) { return Row{record.Name, record.Visible == 1, alignment}; }

// The tab that lists a directory column: going through the pages of the
// column's section, the first tab whose caption occurs in such a page's name.
Page* DirTabOf(std::vector<Page>& tabs, const std::vector<store::TPropDirPageIniDt>& pages, const std::string& section) {
  // Page order decides before tab order, and part of a name is enough: with tabs "Dir" and
  // "SliceDir", a page named "SliceDir" leads to "Dir". An empty caption is passed over because it
  // would be found in every name. The result points into tabs, so it holds only while no tab is
  // added or removed.
  for (const store::TPropDirPageIniDt& page : pages) {
    if (page.ItemSection != section) continue;
    for (Page& tab : tabs)
      if (!tab.Caption.empty() && page.Name.find(tab.Caption) != std::string::npos) return &tab;
  }
  return nullptr;
}

store::SheetSnapshot Sheet(const Page& page) {
  store::SheetSnapshot sheet{page.Tag, page.Caption, {}};
  sheet.Rows.reserve(page.Rows.size());
  for (const Row& row : page.Rows) {
    // The alignment stays absent, not an empty text, when the code has no text.
    store::RowSnapshot r{row.Caption, row.Checked, std::nullopt};
    if (const std::string* text = store::texts::AlignmentText(row.Alignment)) r.Alignment = *text;
    sheet.Rows.push_back(std::move(r));
  }
  return sheet;
}

}  // namespace

const std::vector<std::string>& FirstPropCaptions() {
  static const std::vector<std::string> captions{"PatInfo", "ScanInfo", "ScanoInfo", "CtImgInfo",
                                                 "ImgInfo", "WinInfo",  "FileInfo",  "DcmInfo"};
  return captions;
}

const std::vector<std::string>& FirstDirCaptions() {
  static const std::vector<std::string> captions{"PatientDir", "SeriesDir", "SliceDir"};
  return captions;
}

PropLists BuildPropLists(const store::Tables& t, const std::vector<std::string>& tabCaptions) {
  PropLists lists;
  lists.Pages = Tabs(t.DetailPages, tabCaptions);
  lists.Unused.reserve(t.UnusedItems.size());
  for (const store::TPropDirIniDt& item : t.UnusedItems) lists.Unused.push_back(item.Name);
  // The HasRecord test keeps an item with an empty section off the tabs without a record, whose
  // section is empty too.
  for (const store::TPropDirIniDt& item : t.PropItems) {
    // Listed on the first page of its section only.
    auto page = std::find_if(lists.Pages.begin(), lists.Pages.end(),
                             [&](const Page& p) { return p.HasRecord && p.Section == item.Section; });
    if (page != lists.Pages.end()) page->Rows.push_back(RowOf(item, kNoAlignment));
  }
  return lists;
}

DirLists BuildDirLists(const store::Tables& t, const std::vector<std::string>& tabCaptions) {
  DirLists lists;
  lists.Pages = Tabs(t.DirPages, tabCaptions);
  for (const store::TPropDirIniDt& column : t.DirColumns) {
    // A column no tab takes gets no row.
    if (Page* tab = DirTabOf(lists.Pages, t.DirPages, column.Section)) {
      const bool known = store::texts::AlignmentText(column.Alignment) != nullptr;
      tab->Rows.push_back(RowOf(column, known ? column.Alignment : kNoAlignment));
    }
  }
  return lists;
}

PropLists BuildPropLists(const store::Tables& t) { return BuildPropLists(t, FirstPropCaptions()); }
DirLists BuildDirLists(const store::Tables& t) { return BuildDirLists(t, FirstDirCaptions()); }

store::PropSnapshot Snapshot(const PropLists& lists) {
  store::PropSnapshot snap;
  snap.Sheets.reserve(lists.Pages.size());
  // Sheets follow the order of Pages while each keeps its Tag, so a moved page still tells which
  // record it stands for.
  for (const Page& page : lists.Pages) snap.Sheets.push_back(Sheet(page));
  snap.UnusedCaptions = lists.Unused;
  return snap;
}

store::DirSnapshot Snapshot(const DirLists& lists) {
  store::DirSnapshot snap;
  snap.Sheets.reserve(lists.Pages.size());
  for (const Page& page : lists.Pages) snap.Sheets.push_back(Sheet(page));
  return snap;
}

}  // namespace velko::lists
