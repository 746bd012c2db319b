#pragma once
// The lists' model on the widgets: a page's rows made in its list view, and
// the pages read back from the sheets and list views for a save.
#include <span>
#include <string>
#include <vector>

#include "dialog/widgets.h"
#include "lists/page_lists.h"
#include "store/records.h"

namespace velko::dialog {

// The captions the sheets have now, by Tag (sheet k has Tag k).
std::vector<std::string> CaptionsByTag(std::span<TabSheet* const> sheets);

// A row of the model appended to list: caption, alignment text, then the
// tick of a ticked row (each raising its change notification).
void AddRow(ListView& list, const lists::Row& row);

// The sheets of pages in display order with the rows of their lists
// (lists[Tag]; a sheet whose Tag has no list gives no rows), the page records
// behind them from records.
std::vector<lists::Page> ReadPages(const PageControl& pages, std::span<ListView* const> lists,
                                   const std::vector<store::TPropDirPageIniDt>& records);

}  // namespace velko::dialog
