#pragma once
// The built-in default table: rows of (section, key, value), in runs of
// whole sections. Keys are Japanese resources, code page 932 from library start.
#include <cstddef>
#include <vector>

#include "store/records.h"

namespace velko::store {

// Every row of the table in order.
const std::vector<TPropDirMemDef>& DefaultTable();

// A run of the table: the index of its first row and its number of rows.
struct TableRun {
  std::size_t first;
  std::size_t count;
};
// Counted from the table's sections when the library is built.
extern const TableRun kRunDefPages;     // "Default_Def_Pages"
extern const TableRun kRunDetailPages;  // "Default_Detail_Pages"
extern const TableRun kRunDirPages;     // "Default_Pages"
extern const TableRun kRunItems;        // the item section of each property page
extern const TableRun kRunUnused;       // "Default_Unused_List"
extern const TableRun kRunDirColumns;   // the column section of each directory page
extern const std::size_t kDefaultTableRows;

}  // namespace velko::store
