#pragma once
// What a list does with the pointer and the keys beyond its own navigation
// keys, the same on every toolkit: type-ahead search and the rubber band.
// The list's input core (list_input.h) owns one of each.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/common/list_rows.h"

namespace velko::toolkit {

// Typed characters search the captions: each one within kTimeout of the last
// one extends the text, which then matches from the marked row on; a fresh
// character, or the same one typed again, goes on to the next matching row,
// round past the end. Letters match whatever their case. The row found is
// selected alone and gets the focus mark, as a click on it does.
class TypeAhead {
 public:
  static constexpr std::uint32_t kTimeout = 1000;  // milliseconds
  // One typed character, as code page 932 bytes, at `now` (milliseconds).
  KeyResult Type(ListRows& rows, const std::string& character, std::uint32_t now);
  void Reset() { text_.clear(); }

 private:
  std::string text_;
  std::uint32_t last_ = 0;
};

// Whether a caption starts with a prefix, letters of either case alike; the
// second byte of a double-byte character is compared as it is.
bool StartsWithFolded(const std::string& caption, const std::string& prefix);

// A drag that starts beside the rows selects the rows it crosses; with ctrl
// the rows selected at the start stay selected.
class RubberBand {
 public:
  void Start(const ListRows& rows, bool ctrl);
  // The band now covers the rows first to last (indices; first > last: none).
  void Cover(ListRows& rows, int first, int last);
  void End() { active_ = false; }
  bool Active() const { return active_; }

 private:
  bool active_ = false, ctrl_ = false;
  std::vector<std::uint64_t> before_;  // ids of the rows selected at the start
};

}  // namespace velko::toolkit
