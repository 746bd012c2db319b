// The lists' model on the widgets, and the snapshots OK hands to the writers.
#include "dialog/list_widgets.h"

#include "dialog/frm_custom.h"
#include "store/store_texts.h"

namespace velko::dialog {

// The result follows the order of the span, not the order on screen, so a sheet the user has
// dragged elsewhere keeps its slot.
std::vector<std::string> CaptionsByTag(std::span<TabSheet* const> sheets) {
  std::vector<std::string> captions;
  captions.reserve(sheets.size());
  for (const TabSheet* sheet : sheets) captions.push_back(sheet->Caption());
  return captions;
}

void AddRow(ListView& list, const lists::Row& row) {
  ListItem& item = list.Add();
  item.SetCaption(row.Caption);
  // A code without a text adds no second column, and ReadRow turns that absence back into
  // kNoAlignment.
  if (const std::string* align = store::texts::AlignmentText(row.Alignment)) item.AddSubItem(*align);
  if (row.Checked) item.SetChecked(true);
}

namespace {

// A row as its list view holds it; a second-column text that is no
// alignment is none.
lists::Row ReadRow(const ListItem& item) {
  lists::Row row{item.Caption(), item.Checked(), lists::kNoAlignment};
  if (item.SubItemCount() > 0) row.Alignment = store::texts::AlignmentCode(item.SubItem(0));
  return row;
}

}  // namespace

std::vector<lists::Page> ReadPages(const PageControl& pages, std::span<ListView* const> lists,
                                   const std::vector<store::TPropDirPageIniDt>& records) {
  std::vector<lists::Page> read;
  read.reserve(pages.PageCount());
  // i is the place on screen, while Tag picks the list and the record. If the sheet with Tag 2 is
  // dragged to the front, read[0] holds the rows of lists[2] and the section of records[2].
  for (int i = 0; i < pages.PageCount(); ++i) {
    const TabSheet& sheet = pages.Page(i);
    lists::Page page{sheet.Tag(), sheet.Caption(), false, {}, {}};
    const bool listed = page.Tag >= 0 && static_cast<std::size_t>(page.Tag) < lists.size();
    // Checked apart from the lists, as the two sizes may differ: with 3 records, Tag 3 leaves
    // HasRecord false and Section empty but can still bring rows.
    if (page.Tag >= 0 && static_cast<std::size_t>(page.Tag) < records.size()) {
      page.HasRecord = true;
      page.Section = records[static_cast<std::size_t>(page.Tag)].ItemSection;
    }
    if (listed) {
      const ListView& list = *lists[static_cast<std::size_t>(page.Tag)];
      page.Rows.reserve(list.Count());
      for (int r = 0; r < list.Count(); ++r) page.Rows.push_back(ReadRow(list.Item(r)));
    }
    read.push_back(std::move(page));
  }
  return read;
}

// ---- Snapshots of the widgets for the writers

store::PropSnapshot TFrmCustom::TakePropSnapshot() const {
  lists::PropLists model;
  model.Pages = ReadPages(*PageProp, LstvProp, Tables.DetailPages);
  model.Unused.reserve(LstvPropUnusedItem->Count());
  // Only the caption of an unused item is kept; a tick or second column there does not reach the
  // snapshot.
  for (int i = 0; i < LstvPropUnusedItem->Count(); ++i) model.Unused.push_back(LstvPropUnusedItem->Item(i).Caption());
  return lists::Snapshot(model);
}

// Reads widgets and Tables without changing them. The callers run it inside Guarded, so a throw
// here ends the save before the store is called.
store::DirSnapshot TFrmCustom::TakeDirSnapshot() const {
  lists::DirLists model;
  model.Pages = ReadPages(*PageDir, LstvDir, Tables.DirPages);
  return lists::Snapshot(model);
}

}  // namespace velko::dialog
