#pragma once
// The geometry every toolkit's list view has, so that gestures replay the
// same on each: a 2 px frame all round, a 17 px column header at the top of
// the client area, then 16 px rows.
#include <algorithm>
#include <cstdlib>

namespace velko::toolkit {

inline constexpr int kHeaderHeight = 17;
inline constexpr int kRowHeight = 16;
inline constexpr int kListBorder = 2;

// Rows a scroll of dy pixels moves: whole rows, the nearest count, but at
// least one in the direction asked (negative towards the first row).
inline int ScrollRows(int dy) {
  if (dy == 0) return 0;
  return std::max((std::abs(dy) + kRowHeight / 2) / kRowHeight, 1) * (dy < 0 ? -1 : 1);
}

// Rows PageUp / PageDown move over when `visibleRows` whole rows are shown:
// the page less one row, at least one.
inline int PageStep(int visibleRows) { return std::max(1, visibleRows - 1); }

}  // namespace velko::toolkit
