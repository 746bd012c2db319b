#pragma once
// Which table the entries of a section go to, by the section's name: the
// readers sort by it, and velko-settings' check judges each entry by it.
#include <string_view>

namespace velko::store {

// The property file's sections. "Property_Version" holds no table's entries.
enum class PropTable { None, DefaultDefPages, DefaultDetailPages, DefaultItems, DefPages, DetailPages, PropItems };

inline PropTable PropTableOf(std::string_view section) {
  if (section == "Property_Version") return PropTable::None;
  const bool isDefault = section.find("Default") != std::string_view::npos;
  if (section.find("Def_Pages") != std::string_view::npos)
    return isDefault ? PropTable::DefaultDefPages : PropTable::DefPages;
  if (section.find("Detail_Pages") != std::string_view::npos)
    return isDefault ? PropTable::DefaultDetailPages : PropTable::DetailPages;
  return isDefault ? PropTable::DefaultItems : PropTable::PropItems;
}

inline bool IsDefaultTable(PropTable t) {
  return t == PropTable::DefaultDefPages || t == PropTable::DefaultDetailPages || t == PropTable::DefaultItems;
}
inline bool IsPageTable(PropTable t) {
  return t == PropTable::DefaultDefPages || t == PropTable::DefaultDetailPages || t == PropTable::DefPages ||
         t == PropTable::DetailPages;
}
// The pages the dialog shows.
inline bool IsDetailPageTable(PropTable t) { return t == PropTable::DefaultDetailPages || t == PropTable::DetailPages; }

// The unused-items file's sections.
enum class UnusedTable { DefaultUnusedItems, UnusedItems };

inline UnusedTable UnusedTableOf(std::string_view section) {
  return section.find("Default") != std::string_view::npos ? UnusedTable::DefaultUnusedItems : UnusedTable::UnusedItems;
}

// The directory file's sections.
enum class DirTable { DefaultDirPages, DefaultDirColumns, DirPages, DirColumns };

inline DirTable DirTableOf(std::string_view section) {
  const bool isDefault = section.find("Default") != std::string_view::npos;
  if (section.find("Pages") != std::string_view::npos) return isDefault ? DirTable::DefaultDirPages : DirTable::DirPages;
  return isDefault ? DirTable::DefaultDirColumns : DirTable::DirColumns;
}

inline bool IsDefaultTable(DirTable t) { return t == DirTable::DefaultDirPages || t == DirTable::DefaultDirColumns; }
inline bool IsPageTable(DirTable t) { return t == DirTable::DefaultDirPages || t == DirTable::DirPages; }

}  // namespace velko::store
