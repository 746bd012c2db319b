#pragma once
// The in-memory records of pages, items and directory columns, and their
// comma-separated value strings. All texts are code page 932 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velko::store {

// One property page or directory page.
struct TPropDirPageIniDt {
  std::string Section;
  std::string Name;
  int32_t PageParam1 = 0, PageParam2 = 0, PageParam3 = 0, PageParam4 = 0, PageParam5 = 0;
  std::string ItemSection;
  int32_t Visible = 0;
  // The value as read when it did not parse, written back unchanged; empty otherwise.
  std::string UnparsedValue;
  bool operator==(const TPropDirPageIniDt&) const = default;
};

// One property item or directory column.
struct TPropDirIniDt {
  std::string Section;
  std::string Name;
  int32_t Alignment = 0, Width = 0, Offset = 0, Size = 0, DataType = 0, Format = 0, Visible = 0;
  std::string RawName;
  std::string ExtraValue;
  // The value as read when it did not parse, written back unchanged; empty otherwise.
  std::string UnparsedValue;
  bool operator==(const TPropDirIniDt&) const = default;
};

// One row of the built-in default table.
struct TPropDirMemDef {
  std::string Section;
  std::string Ident;
  std::string Value;
};

// mode 0: property page "p1,p2,p3,p4,p5,ItemSection,Visible"; mode 1: directory page "ItemSection".
bool CreatePageDt(TPropDirPageIniDt& page, const std::string& value, int mode);
// mode 0: property item "Offset,Size,DataType,Format,Visible[,...]"; mode 1: directory column (7 fields).
bool CreateItemDt(TPropDirIniDt& item, const std::string& value, int mode);
// The tail of a property item value after its first five fields, with a leading comma, or empty.
std::string GetExtraValue(const std::string& value);
// The display form of a key holding two backslashes; nullopt when there is none.
std::optional<std::string> MakeDisplayName(const std::string& key);

// Written forms of the four kinds of value; a record whose value did not
// parse gives that value as it was read.
std::string PageValue(const TPropDirPageIniDt& page);                  // property page
std::string DirPageValue(const TPropDirPageIniDt& page);               // directory page
std::string ItemValue(const TPropDirIniDt& item, int32_t visible);     // property item
std::string ColumnValue(const TPropDirIniDt& column);                  // directory column
// The key a property item is written under: RawName when set, else Name.
const std::string& ItemKey(const TPropDirIniDt& item);

}  // namespace velko::store
