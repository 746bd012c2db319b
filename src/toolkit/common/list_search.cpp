/*
 * Finds rows by typed text and selects the rows under a dragged band. Type-ahead gathers bytes
 * until a pause, compares them with the captions and hands the match to ListRows::Click. The band
 * remembers the selection at its start and brings each row to its wanted state through
 * ChangeState, so both raise the list's usual notifications.
 */
#include "toolkit/common/list_search.h"

#include <algorithm>

namespace velko::toolkit {

namespace {

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The same character typed over and over: it steps through the rows that start with it.
bool OneCharacterRepeated(const std::string& text, std::size_t charLength) {
  if (text.size() <= charLength) return false;
  for (std::size_t i = charLength; i < text.size(); ++i)
    if (text[i] != text[i % charLength]) return false;
  return text.size() % charLength == 0;
}

}  // namespace

bool StartsWithFolded(const std::string& caption, const std::string& prefix) {
  if (prefix.size() > caption.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // A second byte can have the value of an ASCII letter, and folding it would make different
    // characters equal.
    if (LeadByte(static_cast<unsigned char>(prefix[i])) && i + 1 < prefix.size()) {
      if (caption[i] != prefix[i] || caption[i + 1] != prefix[i + 1]) return false;
      ++i;
      continue;
    }
    if (Fold(caption[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

KeyResult TypeAhead::Type(ListRows& rows, const std::string& character, std::uint32_t now) {
  if (character.empty()) return {};
  // Unsigned subtraction survives the clock wrapping: from 0xFFFFFF00 to 0x100 is 512 ms, still
  // within the timeout.
  if (text_.empty() || now - last_ > kTimeout) text_.clear();
  last_ = now;
  text_ += character;
  const int n = rows.Count();
  if (n == 0) return {true};

  // A longer text may still match the marked row; a new search starts after it.
  std::string wanted = text_;
  bool fromNext = text_.size() == character.size();
  if (OneCharacterRepeated(text_, character.size())) {
    wanted = character;
    fromNext = true;
  }
  ListRow* mark = rows.FocusedItem();
  // With row 4 marked, "a" searches from row 5, while "ab" tries row 4 again first. A start past
  // the last row wraps to 0 through the modulo.
  const int start = mark ? mark->Index() + (fromNext ? 1 : 0) : 0;
  for (int step = 0; step < n; ++step) {
    ListRow& row = rows.Row((start + step) % n);
    if (!StartsWithFolded(row.Caption(), wanted)) continue;
    rows.Click(&row, false, false);
    return {true, row.Deleted() ? nullptr : &row};
  }
  return {true};
}

void RubberBand::Start(const ListRows& rows, bool ctrl) {
  active_ = true;
  ctrl_ = ctrl;
  before_.clear();
  for (int i = 0; i < rows.Count(); ++i)
    if (rows.Row(i).Selected()) before_.push_back(rows.Row(i).Id());
}

void RubberBand::Cover(ListRows& rows, int first, int last) {
  if (!active_) return;
  // Walked by id: a handler may change the rows in between.
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < rows.Count(); ++i) ids.push_back(rows.Row(i).Id());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int at = static_cast<int>(i);
    // Once a handler has shifted the rows, first and last no longer fit them, so the walk stops.
    if (at >= rows.Count() || rows.Row(at).Id() != ids[i]) return;
    ListRow& row = rows.Row(at);
    const bool inside = at >= first && at <= last;
    // Without ctrl the earlier selection counts for nothing, and a row the band leaves is
    // deselected.
    const bool was = ctrl_ && std::find(before_.begin(), before_.end(), row.Id()) != before_.end();
    const bool want = inside || was;
    if (row.Selected() != want) rows.ChangeState(row, want, std::nullopt, std::nullopt);
  }
}

}  // namespace velko::toolkit
