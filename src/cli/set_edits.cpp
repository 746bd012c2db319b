/*
 * Carries out the edits of a set command on lists held in memory. SplitEdits cuts the words at
 * "+", and ApplyEdit takes one resulting edit, whose first word is the verb, finds the page and
 * then the row it names, and changes a caption, a tick, an alignment or an order. An edit sees the
 * lists as earlier edits on the same ShownLists left them, so page numbers shift after a
 * page-order. An empty result means the edit was made and other text is the refusal, so callers
 * must test it.
 */
#include "cli/set_edits.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "cli/text_out.h"
#include "lists/page_names.h"
#include "store/store_texts.h"

namespace velko::cli {
namespace {

using lists::Page;
using lists::Row;

// Shortened counts UTF-8 characters, so the conversion from code page 932 has to come first.
std::string Quoted(const std::string& cp932) { return "\"" + Shortened(Utf8(cp932)) + "\""; }

// A whole number written with digits alone; nullopt for any other text.
std::optional<std::size_t> Number(const std::string& word) {
  // Six digits at most keep the value at 999999 or below, so std::stoul cannot throw for range.
  // "007" gives 7 and "0" gives 0, which the callers turn away themselves.
  if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return static_cast<std::size_t>(std::stoul(word));
}

// The index in pages of the tab with a page record named by its caption, or
// by its number among those tabs (show's numbers); nullopt when none is.
std::optional<std::size_t> FindPage(const std::vector<Page>& pages, const std::string& name) {
  // Captions are tried before numbers: a tab captioned "2" is found by that word even when it
  // stands fifth. Of equal captions the first wins.
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].HasRecord && pages[i].Caption == name) return i;
  if (const std::optional<std::size_t> n = Number(name); n && *n > 0) {
    std::size_t seen = 0;
    // With records on tabs 0, 2 and 3 only, "2" raises seen to 2 at index 2 and returns 2, not 1.
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i].HasRecord && ++seen == *n) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindRow(const std::vector<Row>& rows, const std::string& caption) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Caption == caption) return i;
  return std::nullopt;
}

std::optional<bool> OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

std::optional<int> AlignmentCode(const std::string& word) {
  if (word == "left") return 0;
  if (word == "center" || word == "centre") return 1;
  if (word == "right") return 2;
  return std::nullopt;
}

// The named entries first, in the order named, then the others in their order,
// as drags of one entry at a time leave them.
template <typename T>
std::string Reorder(std::vector<T>& entries, const std::vector<std::string>& names,
                    const std::function<std::optional<std::size_t>(const std::string&)>& find, const char* what) {
  // Names are looked up before entries is touched, so numbers keep meaning the old order and a
  // refusal leaves entries as they were. Pages A, B, C, D with the names 3 and 1 give picked {2,
  // 0} and the result C, A, B, D.
  std::vector<std::size_t> picked;
  for (const std::string& name : names) {
    const std::optional<std::size_t> at = find(name);
    if (!at) return "no " + std::string(what) + " " + Quoted(name);
    // Comparing indexes rather than words also catches one tab named once by caption and once by
    // number.
    if (std::find(picked.begin(), picked.end(), *at) != picked.end()) return Quoted(name) + " is named twice";
    picked.push_back(*at);
  }
  std::vector<T> ordered;
  for (std::size_t i : picked) ordered.push_back(entries[i]);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (std::find(picked.begin(), picked.end(), i) == picked.end()) ordered.push_back(entries[i]);
  entries = std::move(ordered);
  return {};
}

// The row the dialog's Add button makes of an item taken from the unused list.
Row AddedRow(const store::Tables& t, const std::string& caption) {
  Row row{caption, true, lists::kNoAlignment};
  // A later match overwrites an earlier one and PropItems is walked last, so its record wins over
  // one in UnusedItems. A code without an alignment text is passed over.
  auto place = [&](const store::TPropDirIniDt& record) {
    if (record.Name == caption && store::texts::AlignmentText(record.Alignment)) row.Alignment = record.Alignment;
  };
  for (const auto& record : t.UnusedItems) place(record);
  for (const auto& record : t.PropItems) place(record);
  return row;
}

// Doubles as the list of known verbs: ApplyEdit refuses a verb for which this returns an empty
// string, so a new verb needs a line here too.
std::string Usage(const std::string& verb) {
  if (verb == "tick") return "tick PAGE ITEM on|off";
  if (verb == "move") return "move ITEM --to PAGE|unused [--at N]";
  if (verb == "order") return "order PAGE ITEM...";
  if (verb == "rename") return "rename PAGE NEWNAME";
  if (verb == "align") return "align DIRLIST COLUMN left|center|right";
  if (verb == "column") return "column DIRLIST COLUMN on|off";
  if (verb == "page-order") return "page-order PAGE...";
  if (verb == "column-order") return "column-order DIRLIST COLUMN...";
  return {};
}

std::string Move(const std::vector<std::string>& e, lists::ShownLists& s) {
  std::vector<Page>& pages = s.Prop.Pages;
  std::string item, to;
  std::optional<std::size_t> at;
  for (std::size_t k = 1; k < e.size(); ++k) {
    if (e[k] == "--to" && k + 1 < e.size()) {
      to = e[++k];
    } else if (e[k] == "--at" && k + 1 < e.size()) {
      at = Number(e[++k]);
      if (!at || *at == 0) return "--at takes a row number from 1";
    } else if (item.empty()) {
      item = e[k];
    } else {
      return "usage: move ITEM --to PAGE|unused [--at N]";
    }
  }
  if (item.empty() || to.empty()) return "usage: move ITEM --to PAGE|unused [--at N]";
  // Where the item stands now.
  std::optional<std::size_t> fromPage, fromRow;
  for (std::size_t p = 0; p < pages.size() && !fromPage; ++p)
    if (pages[p].HasRecord)
      if (const auto r = FindRow(pages[p].Rows, item)) fromPage = p, fromRow = r;
  const auto unusedAt = std::find(s.Prop.Unused.begin(), s.Prop.Unused.end(), item);
  // Past this check, an item that is on no page has a valid unusedAt. The erase further down
  // relies on that, so Unused must not change before it.
  if (!fromPage && unusedAt == s.Prop.Unused.end()) return "no item " + Quoted(item) + " on a page or in the unused list";
  // The word is tested before any page lookup, so a page captioned "unused" can be the target only
  // by its number.
  if (to == "unused") {
    if (at) return "the unused list takes an item at its end (--at is for pages)";
    if (!fromPage) return "item " + Quoted(item) + " is in the unused list already";
    // The Delete button: the row's caption at the end of the unused list.
    pages[*fromPage].Rows.erase(pages[*fromPage].Rows.begin() + static_cast<std::ptrdiff_t>(*fromRow));
    s.Prop.Unused.push_back(item);
    return {};
  }
  const std::optional<std::size_t> target = FindPage(pages, to);
  if (!target) return "no property page " + Quoted(to);
  std::vector<Row>& rows = pages[*target].Rows;
  std::size_t row = 0;
  if (fromPage == target) {
    if (!at) return "item " + Quoted(item) + " is on page " + Quoted(to) + " already";
    row = *fromRow;
  } else {
    // From another page through the unused list (Delete, then Add), or from
    // the unused list (Add): a ticked row at the end of the page.
    if (fromPage) {
      pages[*fromPage].Rows.erase(pages[*fromPage].Rows.begin() + static_cast<std::ptrdiff_t>(*fromRow));
    } else {
      s.Prop.Unused.erase(unusedAt);
    }
    rows.push_back(AddedRow(s.Tables, item));
    row = rows.size() - 1;
  }
  if (at) {
    // The size already counts a row just added: a page of 3 rows takes --at 1 to 4 for an item
    // from elsewhere, but 1 to 3 for one of its own.
    if (*at > rows.size()) return "page " + Quoted(to) + " has " + std::to_string(rows.size()) + " rows (--at " + std::to_string(*at) + ")";
    // Drags of the row, one place at a time.
    const Row moved = rows[row];
    // The number is the row's final place, counted with the row taken out. With rows A, B, C, D,
    // moving B to 4 leaves A, C, D and inserts at index 3, giving A, C, D, B.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(*at - 1), moved);
  }
  return {};
}

}  // namespace

std::vector<std::vector<std::string>> SplitEdits(const std::vector<std::string>& words) {
  std::vector<std::vector<std::string>> edits(1);
  for (const std::string& w : words) {
    if (w == "+") {
      // A "+" opens a new edit even with nothing after it, so a "+" at the end, like no words at
      // all, gives an empty edit that ApplyEdit refuses.
      edits.emplace_back();
    } else {
      edits.back().push_back(w);
    }
  }
  return edits;
}

std::string RefusedPageName(const std::string& name, const std::vector<Page>& pages, std::size_t renamed) {
  std::vector<std::string> captions;
  // Tabs without a record are included, which keeps captions parallel to pages; renamed and
  // check.clash index both.
  for (const Page& p : pages) captions.push_back(p.Caption);
  const lists::PageNameCheck check = lists::CheckPageName(name, captions, renamed);
  switch (check.fault) {
    case lists::PageNameFault::None: return {};
    case lists::PageNameFault::Empty: return "a page name cannot be empty";
    case lists::PageNameFault::Encoding: return "the page name holds a character the file cannot keep";
    case lists::PageNameFault::Control: return "a page name cannot hold a control character";
    case lists::PageNameFault::Equals: return "a page name cannot hold \"=\"";
    case lists::PageNameFault::Semicolon: return "a page name cannot start with \";\"";
    case lists::PageNameFault::Spaces: return "a page name cannot start or end with a space";
    case lists::PageNameFault::Duplicate: return "another page is named " + Quoted(captions[check.clash]);
  }
  return {};
}

std::string ApplyEdit(const std::vector<std::string>& e, lists::ShownLists& s) {
  if (e.empty()) return "an empty edit (two \"+\" in a row?)";
  const std::string& verb = e[0];
  const std::string usage = Usage(verb);
  if (usage.empty()) return "unknown edit " + Quoted(verb) + " (tick, move, order, rename, align, column, page-order, column-order)";
  if (verb == "move") return Move(e, s);
  std::vector<Page>& prop = s.Prop.Pages;
  std::vector<Page>& dir = s.Dir.Pages;
  // Handled before the shared lookup because its words are all pages, and a single one is enough.
  if (verb == "page-order") {
    if (e.size() < 2) return "usage: " + usage;
    return Reorder(prop, std::vector<std::string>(e.begin() + 1, e.end()),
                   [&](const std::string& n) { return FindPage(prop, n); }, "property page");
  }
  if (e.size() < 3) return "usage: " + usage;
  const bool onDir = verb == "align" || verb == "column" || verb == "column-order";
  std::vector<Page>& pages = onDir ? dir : prop;
  const std::optional<std::size_t> page = FindPage(pages, e[1]);
  if (!page) return std::string(onDir ? "no directory list " : "no property page ") + Quoted(e[1]);
  std::vector<Row>& rows = pages[*page].Rows;
  if (verb == "rename") {
    if (e.size() != 3) return "usage: " + usage;
    if (std::string refused = RefusedPageName(e[2], prop, *page); !refused.empty()) return refused;
    prop[*page].Caption = e[2];
    return {};
  }
  if (verb == "order" || verb == "column-order") {
    return Reorder(rows, std::vector<std::string>(e.begin() + 2, e.end()),
                   [&](const std::string& n) { return FindRow(rows, n); }, onDir ? "column" : "item on the page");
  }
  if (e.size() != 4) return "usage: " + usage;
  const std::optional<std::size_t> row = FindRow(rows, e[2]);
  if (!row) return std::string(onDir ? "no column " : "no item ") + Quoted(e[2]) + " on " + Quoted(pages[*page].Caption);
  if (verb == "align") {
    const std::optional<int> code = AlignmentCode(e[3]);
    if (!code) return "usage: " + usage;
    rows[*row].Alignment = *code;
    return {};
  }
  // Only tick and column get here. Both set Checked and differ just in the lists that onDir chose.
  const std::optional<bool> on = OnOff(e[3]);
  if (!on) return "usage: " + usage;
  rows[*row].Checked = *on;
  return {};
}

}  // namespace velko::cli
