#pragma once
// The built-in default table: rows of (section, key, value) in runs, one a
// kind of section. Keys are Japanese resources, code page 932 from library
// start.
#include <cstddef>
#include <vector>

#include "store/records.h"

namespace velko::store {

// Every row, in order.
const std::vector<TPropDirMemDef>& DefaultTable();

// A run of the table: the index of its first row and its number of rows.
struct TableRun {
  std::size_t first;
  std::size_t count;
};
inline constexpr TableRun kRunDefPages{0, 7};       // "Default_Def_Pages"
inline constexpr TableRun kRunDetailPages{7, 8};    // "Default_Detail_Pages"
inline constexpr TableRun kRunDirPages{15, 3};      // "Default_Pages"
inline constexpr TableRun kRunItems{18, 115};       // the eight item sections
inline constexpr TableRun kRunUnused{133, 35};      // "Default_Unused_List"
inline constexpr TableRun kRunDirColumns{168, 23};  // the three column sections
inline constexpr std::size_t kDefaultTableRows = 191;

}  // namespace velko::store
