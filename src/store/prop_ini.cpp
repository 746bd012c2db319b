// GetPropIni and SetPropIni, and their steps on the documents.
#include <optional>
#include <unordered_map>

#include "report/error_report.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/foreign_file.h"
#include "store/load_lock.h"
#include "store/migration.h"
#include "store/reading.h"
#include "store/section_tables.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// Adds to the tables without clearing them. Pages keep the order in which the entries come, and
// ApplyPropIni later uses a sheet's Tag as a position in DetailPages.
void ReadPropDocument(const IniDocument& doc, Tables& t) {
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    switch (PropTableOf(section)) {
      case PropTable::None: break;
      case PropTable::DefaultDefPages: AppendPage(t.DefaultDefPages, section, key, value, 0); break;
      case PropTable::DefaultDetailPages: AppendPage(t.DefaultDetailPages, section, key, value, 0); break;
      case PropTable::DefaultItems: AppendPropItem(t.DefaultItems, section, key, value); break;
      case PropTable::DefPages: AppendPage(t.DefPages, section, key, value, 0); break;
      case PropTable::DetailPages: AppendPage(t.DetailPages, section, key, value, 0); break;
      case PropTable::PropItems: AppendPropItem(t.PropItems, section, key, value); break;
    }
  });
}

void ReadUnusedDocument(const IniDocument& doc, Tables& t) {
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    AppendPropItem(UnusedTableOf(section) == UnusedTable::DefaultUnusedItems ? t.DefaultUnusedItems : t.UnusedItems,
                   section, key, value);
  });
}

// Needed before each read, since reading only appends. Other members of t are left alone.
void ClearPropTables(Tables& t) {
  t.DefaultDefPages.clear();
  t.DefaultDetailPages.clear();
  t.DefaultItems.clear();
  t.DefPages.clear();
  t.DetailPages.clear();
  t.PropItems.clear();
  t.DefaultUnusedItems.clear();
  t.UnusedItems.clear();
}

// Name -> index of the first record of that name.
std::unordered_map<std::string, std::size_t> FirstByName(const std::vector<TPropDirIniDt>& items) {
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(items.size());
  // emplace leaves an existing entry alone, so of two records named alike at 3 and 7 the index
  // keeps 3.
  for (std::size_t i = 0; i < items.size(); ++i) first.emplace(items[i].Name, i);
  return first;
}

// index must have been made from these same items. The pointer leads into the vector and holds
// only until that is resized.
const TPropDirIniDt* Lookup(const std::unordered_map<std::string, std::size_t>& index,
                            const std::vector<TPropDirIniDt>& items, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &items[it->second];
}

}  // namespace

bool HoldsUserPropPages(const IniDocument& prop) {
  bool found = false;
  ForEachEntry(prop, [&](const std::string& section, const std::string&, const std::string&) {
    // Asks for an entry in a user detail page section, not just for a header. It is the same
    // condition as the empty DetailPages test in ReadPropDocuments, so loading and saving agree on
    // which file counts as missing.
    found = found || PropTableOf(section) == PropTable::DetailPages;
  });
  return found;
}

bool HoldsUnusedEntries(const IniDocument& unused) {
  bool found = false;
  ForEachEntry(unused, [&](const std::string&, const std::string&, const std::string&) { found = true; });
  return found;
}

void ReadPropDocuments(const IniDocument& prop, const IniDocument& unused, Tables& t) {
  ClearPropTables(t);
  // A file that counts as missing gives what the dialog shows for a missing
  // file; the other file of the pair is still read.
  const bool propMissing = !HoldsUserPropPages(prop);
  const bool unusedMissing = !HoldsUnusedEntries(unused);
  if (propMissing && unusedMissing) {
    FillPropDefaultTables(t);
    RestorePropTables(t);
    return;
  }
  if (propMissing) {
    FillPropPageDefaultTables(t);
    RestorePropPageTables(t);
  } else {
    ReadPropDocument(prop, t);
  }
  if (unusedMissing) {
    FillUnusedDefaultTable(t);  // the list itself is the factory items on no page, below
  } else {
    ReadUnusedDocument(unused, t);
  }
  RecoverFactoryItems(t);
}

// Of t only the page records change, in name and visibility; the item tables are just looked up,
// which keeps the two indexes valid throughout.
void ApplyPropIni(IniDocument& prop, IniDocument& unused, Tables& t, const PropSnapshot& snapshot) {
  const auto propIndex = FirstByName(t.PropItems);
  const auto unusedIndex = FirstByName(t.UnusedItems);

  // The page's name is the key of its line, so a renamed page would leave its old line behind if
  // the section were not emptied first. The new list holds just the sheets of the snapshot, in its
  // order.
  if (!t.DefPages.empty()) prop.EraseSection(t.DefPages.front().Section);
  if (!t.DetailPages.empty()) prop.EraseSection(t.DetailPages.front().Section);
  for (const SheetSnapshot& sheet : snapshot.Sheets) {
    // The sheet is matched by Tag and not by caption, because the caption may be the new name. A
    // Tag outside DetailPages skips the sheet.
    if (sheet.Tag < 0 || static_cast<std::size_t>(sheet.Tag) >= t.DetailPages.size()) continue;
    const std::size_t tag = static_cast<std::size_t>(sheet.Tag);
    bool visible = false;
    // A page is visible when at least one of its rows is checked; a sheet without rows becomes
    // hidden.
    for (const RowSnapshot& row : sheet.Rows) visible = visible || row.Checked;
    // DefPages may be shorter than DetailPages; for the pages beyond its end only the detail
    // record is written.
    const bool inDef = tag < t.DefPages.size();
    if (inDef) t.DefPages[tag].Visible = visible ? 1 : 0;
    TPropDirPageIniDt& detail = t.DetailPages[tag];
    detail.Visible = visible ? 1 : 0;
    if (inDef) {
      TPropDirPageIniDt& def = t.DefPages[tag];
      def.Name = sheet.Caption;
      prop.Write(def.Section, def.Name, PageValue(def));
    }
    // Starting from an empty section drops rows that have left the sheet and gives the others the
    // snapshot's order. The first Write below creates it again; without a known row it stays
    // absent.
    prop.EraseSection(detail.ItemSection);
    detail.Name = sheet.Caption;
    prop.Write(detail.Section, detail.Name, PageValue(detail));
    for (const RowSnapshot& row : sheet.Rows) {
      const TPropDirIniDt* item = Lookup(propIndex, t.PropItems, row.Caption);
      // A row that came over from the unused list is found only here. A caption in neither table
      // writes nothing.
      if (!item) item = Lookup(unusedIndex, t.UnusedItems, row.Caption);
      if (item) prop.Write(detail.ItemSection, ItemKey(*item), ItemValue(*item, row.Checked ? 1 : 0));
    }
  }

  unused.EraseSection("Unused_List");
  for (const std::string& caption : snapshot.UnusedCaptions) {
    if (const TPropDirIniDt* item = Lookup(unusedIndex, t.UnusedItems, caption)) {
      // An item that was already unused returns to its own section, while one taken off a sheet
      // has a section of the property file and so goes to "Unused_List" below. Both keep their
      // stored Visible.
      unused.Write(item->Section, ItemKey(*item), ItemValue(*item, item->Visible));
    } else if (const TPropDirIniDt* moved = Lookup(propIndex, t.PropItems, caption)) {
      unused.Write("Unused_List", ItemKey(*moved), ItemValue(*moved, moved->Visible));
    }
  }
}

// Each file is read once, under the lock, and what was read is checked,
// migrated and turned into tables.
LoadResult LoadPropIni(const FileNames& files, Tables& t) {
  ClearPropTables(t);
  const std::string folder = CurrentFolder();
  const std::string propPath = FileInFolder(folder, files.PropIniFileName);
  const std::string unusedPath = FileInFolder(folder, files.UnusedIniFileName);
  // One lock for the whole load, migration included: another host's save
  // cannot land between the reads of the two files, and a save a kill
  // interrupted is completed before anything is looked at.
  std::optional<ScopedSettingsLock> lock;
  if (const LoadResult locked = TakeLoadLock(lock, propPath, texts::kWhereGetPropIni, {unusedPath}); locked != LoadResult::Loaded)
    return locked;
  SettingsFileRead propRead = ReadSettingsFile(propPath);
  SettingsFileRead unusedRead = ReadSettingsFile(unusedPath);
  if (RefuseForeign({&propRead, &unusedRead}, texts::kWhereGetPropIni, texts::kCaptionRead)) return LoadResult::Failed;
  // An empty name names no file: read as a missing one.
  const bool propNamed = !files.PropIniFileName.empty();
  const bool unusedNamed = !files.UnusedIniFileName.empty();
  IniDocument prop;
  std::optional<IniDocument> unused;
  // A property file that is not there is not migrated: that would create it.
  // Outside the guard: a failure while saving the migrated files passes to the caller.
  if (propNamed && !propRead.Missing()) {
    const int code = CheckReadVersion(propRead, prop);
    if (code == kVersionUnread) return LoadResult::Failed;  // the check's read error box; nothing migrated
    if (code != 0 && code != -1) {
      unused.emplace();
      if (!LoadForMigration(unusedRead, *unused) || !MigrateAndSave(*unused, unusedRead.path, prop, propPath, code)) {
        report::ShowError(texts::kWhereGetPropIni, texts::kMsgPropNotConvertible, texts::kCaptionConversion);
        return LoadResult::Failed;
      }
    }
  }
  try {
    if (!unused) unused = unusedNamed ? unusedRead.TakeDocument() : IniDocument();
    ReadPropDocuments(prop, *unused, t);
    return LoadResult::Loaded;
  } catch (...) {
    report::ShowError(texts::kWhereGetPropIni, "", texts::kCaptionRead);
    return LoadResult::Failed;
  }
}

bool GetPropIni(const FileNames& files, Tables& t) {
  const LoadResult result = LoadPropIni(files, t);
  if (result == LoadResult::InUse)
    report::ShowError(texts::kWhereGetPropIni, texts::InUseMessage(files.PropIniFileName), texts::kCaptionRead);
  return result == LoadResult::Loaded;
}

bool SetPropIni(const FileNames& files, Tables& t, const PropSnapshot& snapshot) {
  try {
    const std::string folder = CurrentFolder();
    ScopedSettingsLock lock(FileInFolder(folder, files.PropIniFileName),  // from the load to the save
                            {FileInFolder(folder, files.UnusedIniFileName)});
    std::optional<PropPairToSave> pair = LoadPropPairToSave(folder, files);
    if (!pair) return false;
    // Files that count as missing are made whole here, so that each is saved once.
    if (!HoldsUserPropPages(pair->prop)) ApplyPropFileDef(pair->prop, t);
    if (!HoldsUnusedEntries(pair->unused)) ApplyUnusedFileDef(pair->unused);
    ApplyPropIni(pair->prop, pair->unused, t, snapshot);
    SaveFilesTogether({{pair->propPath, pair->prop.Text()}, {pair->unusedPath, pair->unused.Text()}});
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetPropIni, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
