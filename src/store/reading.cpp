/*
 * Turns one entry of a settings file into a record at the end of a table, and keeps that record
 * even when its value does not parse, so that the entry is not lost on writing.
 */
#include "store/reading.h"

#include "text/sjis.h"

namespace velko::store {

void SetItemNames(TPropDirIniDt& item, const std::string& key) {
  item.Name = key;
  // RawName takes the whole key whenever it holds a backslash, because ItemKey must still return
  // it after Name is shortened for display.
  if (text::FindChar(key, '\\') != std::string::npos) {
    item.RawName = key;
    if (std::optional<std::string> display = MakeDisplayName(key)) item.Name = *display;
  }
}

void AppendPage(std::vector<TPropDirPageIniDt>& table, const std::string& section, const std::string& key,
                const std::string& value, int mode) {
  TPropDirPageIniDt& page = table.emplace_back();
  page.Section = section;
  page.Name = key;
  // PageValue knows an unparsed record by a non-empty UnparsedValue, so value must not be empty;
  // ForEachEntry skips empty ones.
  if (!CreatePageDt(page, value, mode)) page.UnparsedValue = value;
}

void AppendPropItem(std::vector<TPropDirIniDt>& table, const std::string& section, const std::string& key,
                    const std::string& value) {
  TPropDirIniDt& item = table.emplace_back();
  item.Section = section;
  SetItemNames(item, key);
  if (!CreateItemDt(item, value, 0)) item.UnparsedValue = value;
}

void AppendColumn(std::vector<TPropDirIniDt>& table, const std::string& section, const std::string& key,
                  const std::string& value) {
  TPropDirIniDt& column = table.emplace_back();
  column.Section = section;
  column.Name = key;
  if (!CreateItemDt(column, value, 1)) column.UnparsedValue = value;
}

}  // namespace velko::store
