// GetPropIni and SetPropIni.
#include <unordered_map>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/reading.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Reads the property file's entries into the six property tables.
void ReadPropDocument(const IniDocument& doc, Tables& t) {
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    if (section == "Property_Version") return;
    const bool isDefault = Contains(section, "Default");
    if (Contains(section, "Def_Pages")) {
      AppendPage(isDefault ? t.DefaultDefPages : t.DefPages, section, key, value, 0);
    } else if (Contains(section, "Detail_Pages")) {
      AppendPage(isDefault ? t.DefaultDetailPages : t.DetailPages, section, key, value, 0);
    } else {
      AppendPropItem(isDefault ? t.DefaultItems : t.PropItems, section, key, value);
    }
  });
}

void ReadUnusedDocument(const IniDocument& doc, Tables& t) {
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    AppendPropItem(Contains(section, "Default") ? t.DefaultUnusedItems : t.UnusedItems, section, key, value);
  });
}

// Name -> index of the first record of that name.
std::unordered_map<std::string, std::size_t> FirstByName(const std::vector<TPropDirIniDt>& items) {
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) first.emplace(items[i].Name, i);
  return first;
}

const TPropDirIniDt* Lookup(const std::unordered_map<std::string, std::size_t>& index,
                            const std::vector<TPropDirIniDt>& items, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &items[it->second];
}

}  // namespace

bool GetPropIni(const FileNames& files, Tables& t) {
  t.DefaultDefPages.clear();
  t.DefaultDetailPages.clear();
  t.DefaultItems.clear();
  t.DefPages.clear();
  t.DetailPages.clear();
  t.PropItems.clear();
  t.DefaultUnusedItems.clear();
  t.UnusedItems.clear();
  // Outside the guard: a failure while saving the migrated files passes to the caller.
  const int code = CheckPropIniVersion(files);
  if (code != 0 && !ChangePropIniVersion(files, code)) {
    report::ShowError(texts::kWhereGetPropIni, texts::kMsgPropNotConvertible, texts::kCaptionConversion);
    return false;
  }
  try {
    ReadPropDocument(LoadIniFile(FilePath(files.PropIniFileName)), t);
    ReadUnusedDocument(LoadIniFile(FilePath(files.UnusedIniFileName)), t);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereGetPropIni, "", texts::kCaptionRead);
    return false;
  }
}

bool SetPropIni(const FileNames& files, Tables& t, const PropSnapshot& snapshot) {
  try {
    const auto propIndex = FirstByName(t.PropItems);
    const auto unusedIndex = FirstByName(t.UnusedItems);

    const std::string propPath = FilePath(files.PropIniFileName);
    IniDocument prop = LoadIniFile(propPath);
    if (!t.DefPages.empty()) prop.EraseSection(t.DefPages.front().Section);
    if (!t.DetailPages.empty()) prop.EraseSection(t.DetailPages.front().Section);
    for (const SheetSnapshot& sheet : snapshot.Sheets) {
      if (sheet.Tag < 0 || static_cast<std::size_t>(sheet.Tag) >= t.DetailPages.size()) continue;
      const std::size_t tag = static_cast<std::size_t>(sheet.Tag);
      bool visible = false;
      for (const RowSnapshot& row : sheet.Rows) visible = visible || row.Checked;
      const bool inDef = tag < t.DefPages.size();
      if (inDef) t.DefPages[tag].Visible = visible ? 1 : 0;
      TPropDirPageIniDt& detail = t.DetailPages[tag];
      detail.Visible = visible ? 1 : 0;
      if (inDef) {
        TPropDirPageIniDt& def = t.DefPages[tag];
        def.Name = sheet.Caption;
        prop.Write(def.Section, def.Name, PageValue(def));
      }
      prop.EraseSection(detail.ItemSection);
      detail.Name = sheet.Caption;
      prop.Write(detail.Section, detail.Name, PageValue(detail));
      for (const RowSnapshot& row : sheet.Rows) {
        const TPropDirIniDt* item = Lookup(propIndex, t.PropItems, row.Caption);
        if (!item) item = Lookup(unusedIndex, t.UnusedItems, row.Caption);
        if (item) prop.Write(detail.ItemSection, ItemKey(*item), ItemValue(*item, row.Checked ? 1 : 0));
      }
    }
    SaveIniFile(prop, propPath);

    const std::string unusedPath = FilePath(files.UnusedIniFileName);
    IniDocument unused = LoadIniFile(unusedPath);
    unused.EraseSection("Unused_List");
    for (const std::string& caption : snapshot.UnusedCaptions) {
      if (const TPropDirIniDt* item = Lookup(unusedIndex, t.UnusedItems, caption)) {
        unused.Write(item->Section, ItemKey(*item), ItemValue(*item, item->Visible));
      } else if (const TPropDirIniDt* moved = Lookup(propIndex, t.PropItems, caption)) {
        unused.Write("Unused_List", ItemKey(*moved), ItemValue(*moved, moved->Visible));
      }
    }
    SaveIniFile(unused, unusedPath);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetPropIni, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
