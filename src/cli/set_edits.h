#pragma once
// The edits of velko-settings set, each the change one of the dialog's
// gestures makes to its lists (a tick, a move through the unused list, a
// drag of a row or a tab, a rename, an alignment from the menu), made on the
// lists the dialog's OK hands to the writers. The words are code page 932;
// the reasons for a refusal are UTF-8.
#include <string>
#include <vector>

#include "lists/shown_lists.h"

namespace velko::cli {

// The words of a set split at "+" into edits: "tick 1 ID off + align 1 ID right".
std::vector<std::vector<std::string>> SplitEdits(const std::vector<std::string>& words);

// Makes one edit on the lists; why it was refused (the dialog refuses it, or
// a name leads nowhere), empty when it was made. A page or a directory list
// is named by its caption or its number as show prints it; an item or a
// column by its name.
std::string ApplyEdit(const std::vector<std::string>& edit, lists::ShownLists& shown);

// Why the dialog would refuse name as the caption of the property tab at
// index renamed of pages, empty when it takes it.
std::string RefusedPageName(const std::string& name, const std::vector<lists::Page>& pages, std::size_t renamed);

}  // namespace velko::cli
