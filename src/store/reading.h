#pragma once
// Shared steps of the readers: going through a document's entries and
// appending records as the files are read.
#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/records.h"

namespace velko::store {

// Calls f(section, key, value) for each section in file order and each key of
// it in order, the value read by key (the first match); entries whose
// section name, key or value is empty are skipped.
template <typename F>
void ForEachEntry(const IniDocument& doc, F&& f) {
  for (const std::string& section : doc.SectionNames()) {
    if (section.empty()) continue;
    for (const std::string& key : doc.KeyNames(section)) {
      if (key.empty()) continue;
      std::string value = doc.Read(section, key);
      if (value.empty()) continue;
      f(section, key, value);
    }
  }
}

// The Append helpers keep a value that did not parse in UnparsedValue.
// A page record: Section, Name, then CreatePageDt with mode.
void AppendPage(std::vector<TPropDirPageIniDt>& table, const std::string& section, const std::string& key,
                const std::string& value, int mode);
// A property item: Section, Name (display rule), RawName, then CreateItemDt mode 0.
void AppendPropItem(std::vector<TPropDirIniDt>& table, const std::string& section, const std::string& key,
                    const std::string& value);
// A directory column: Section, Name := key, then CreateItemDt mode 1.
void AppendColumn(std::vector<TPropDirIniDt>& table, const std::string& section, const std::string& key,
                  const std::string& value);
// Name and RawName of a property item read under key.
void SetItemNames(TPropDirIniDt& item, const std::string& key);

}  // namespace velko::store
