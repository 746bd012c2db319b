// The built-in defaults into the tables and into new files.
#include "report/error_report.h"
#include "store/default_table.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/foreign_file.h"
#include "store/new_files.h"
#include "store/reading.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// The source text without its first 8 bytes ("Default_"); empty when shorter.
std::string Stripped(const std::string& s) { return s.size() > 8 ? s.substr(8) : std::string(); }

// Clears the table first, so filling it twice does not double the rows. The run is half-open:
// first 15 and count 3 reads rows 15, 16 and 17. The mode is passed on to AppendPage, 0 for
// property pages and 1 for directory pages.
void FillPages(std::vector<TPropDirPageIniDt>& table, TableRun run, int mode) {
  const auto& rows = DefaultTable();
  table.clear();
  for (std::size_t i = run.first; i < run.first + run.count; ++i)
    AppendPage(table, rows[i].Section, rows[i].Ident, rows[i].Value, mode);
}

// Works like FillPages for items. Several sections may be in one run, and each row brings its own
// section name, so the items stay assigned to their pages in one flat table.
void FillItems(std::vector<TPropDirIniDt>& table, TableRun run) {
  const auto& rows = DefaultTable();
  table.clear();
  for (std::size_t i = run.first; i < run.first + run.count; ++i)
    AppendPropItem(table, rows[i].Section, rows[i].Ident, rows[i].Value);
}

// Writes straight from the built-in table and not from Tables, so the file gets the original value
// text and the "Default_" section names, whatever the tables hold.
void WriteRows(IniDocument& doc, TableRun run) {
  const auto& rows = DefaultTable();
  for (std::size_t i = run.first; i < run.first + run.count; ++i) doc.Write(rows[i].Section, rows[i].Ident, rows[i].Value);
}

void WriteRow(IniDocument& doc, std::size_t i) {
  const auto& row = DefaultTable()[i];
  doc.Write(row.Section, row.Ident, row.Value);
}

// Turns default pages into user pages: "Default_Def_Pages" becomes "Def_Pages" and
// "Default_PatInfo" becomes "PatInfo". Both names have to be stripped, since a page finds its
// items through ItemSection. The source is left as it is.
std::vector<TPropDirPageIniDt> CopyPages(const std::vector<TPropDirPageIniDt>& source) {
  std::vector<TPropDirPageIniDt> target;
  target.reserve(source.size());
  for (const TPropDirPageIniDt& s : source) {
    TPropDirPageIniDt p = s;
    p.Section = Stripped(s.Section);
    p.ItemSection = Stripped(s.ItemSection);
    p.UnparsedValue.clear();  // its text names the "Default_" section
    target.push_back(std::move(p));
  }
  return target;
}

// Decides which leftover texts a copied row keeps: Prop keeps RawName and ExtraValue, Unused drops
// RawName, and Column drops both.
enum class ItemKind { Prop, Unused, Column };

// Section is stripped in the same way as ItemSection in CopyPages, so the copied items still match
// their copied pages.
std::vector<TPropDirIniDt> CopyItems(const std::vector<TPropDirIniDt>& source, ItemKind kind) {
  std::vector<TPropDirIniDt> target;
  target.reserve(source.size());
  for (const TPropDirIniDt& s : source) {
    TPropDirIniDt r = s;
    r.Section = Stripped(s.Section);
    if (kind != ItemKind::Prop) r.RawName.clear();
    if (kind == ItemKind::Column) r.ExtraValue.clear();
    target.push_back(std::move(r));
  }
  return target;
}

}  // namespace

// Fills the default tables and leaves the user tables alone. The Restore functions copy from here,
// so this has to run before them.
void FillPropPageDefaultTables(Tables& t) {
  FillPages(t.DefaultDefPages, kRunDefPages, 0);
  FillPages(t.DefaultDetailPages, kRunDetailPages, 0);
  FillItems(t.DefaultItems, kRunItems);
}

void FillUnusedDefaultTable(Tables& t) { FillItems(t.DefaultUnusedItems, kRunUnused); }

void FillPropDefaultTables(Tables& t) {
  FillPropPageDefaultTables(t);
  FillUnusedDefaultTable(t);
}

// Has its own loop for the columns because they go through AppendColumn, while FillItems uses
// AppendPropItem.
void FillDirDefaultTables(Tables& t) {
  FillPages(t.DefaultDirPages, kRunDirPages, 1);
  const auto& rows = DefaultTable();
  t.DefaultDirColumns.clear();
  for (std::size_t i = kRunDirColumns.first; i < kRunDirColumns.first + kRunDirColumns.count; ++i)
    AppendColumn(t.DefaultDirColumns, rows[i].Section, rows[i].Ident, rows[i].Value);
}

// Replaces the user tables with copies of whatever the default tables hold at that moment; empty
// defaults give empty user tables.
void RestorePropPageTables(Tables& t) {
  t.DefPages = CopyPages(t.DefaultDefPages);
  t.DetailPages = CopyPages(t.DefaultDetailPages);
  t.PropItems = CopyItems(t.DefaultItems, ItemKind::Prop);
}

void RestorePropTables(Tables& t) {
  RestorePropPageTables(t);
  t.UnusedItems = CopyItems(t.DefaultUnusedItems, ItemKind::Unused);
}

// Both tables are emptied before either is copied, so a copy that throws cannot leave old columns
// beside new pages.
void RestoreDirTables(Tables& t) {
  t.DirPages.clear();
  t.DirColumns.clear();
  t.DirPages = CopyPages(t.DefaultDirPages);
  t.DirColumns = CopyItems(t.DefaultDirColumns, ItemKind::Column);
}

// Rewrites the "Default_" part of the property file in memory. The page sections are erased first
// so that rows no longer in the built-in table do not survive.
void ApplyPropFileDef(IniDocument& prop, const Tables& t) {
  prop.Write("Property_Version", "IniVersion", "V1.61");
  prop.EraseSection("Default_Def_Pages");
  prop.EraseSection("Default_Detail_Pages");
  WriteRows(prop, kRunDefPages);
  for (std::size_t i = 0; i < kRunDetailPages.count; ++i) {
    // The item section to erase is the one named in the caller's tables, which may hold fewer
    // pages than the built-in run, hence the bound check.
    if (i < t.DefaultDetailPages.size()) prop.EraseSection(t.DefaultDetailPages[i].ItemSection);
    WriteRow(prop, kRunDetailPages.first + i);
  }
  // Items are written after the loop has finished erasing, or a later erase could remove rows just
  // written.
  WriteRows(prop, kRunItems);
}

void ApplyUnusedFileDef(IniDocument& unused) {
  unused.EraseSection("Default_Unused_List");
  WriteRows(unused, kRunUnused);
}

void ApplyPropDef(IniDocument& prop, IniDocument& unused, const Tables& t) {
  ApplyPropFileDef(prop, t);
  ApplyUnusedFileDef(unused);
}

// Follows the order of ApplyPropFileDef: erase the pages, erase each page's column section as
// named in t, then write all columns last. The default pages in t may come from a file, so those
// section names can differ from the built-in ones.
void ApplyDirDef(IniDocument& doc, const Tables& t) {
  doc.EraseSection("Default_Pages");
  for (std::size_t i = 0; i < kRunDirPages.count; ++i) {
    if (i < t.DefaultDirPages.size()) doc.EraseSection(t.DefaultDirPages[i].ItemSection);
    WriteRow(doc, kRunDirPages.first + i);
  }
  WriteRows(doc, kRunDirColumns);
}

// A missing file is built whole in memory and saved once, never created empty first.
bool SetPropDef(const FileNames& files, const Tables& t) {
  try {
    const std::string folder = CurrentFolder();
    const std::string propPath = FileInFolder(folder, files.PropIniFileName);
    const std::string unusedPath = FileInFolder(folder, files.UnusedIniFileName);
    ScopedSettingsLock lock(propPath, {unusedPath});  // from the load to the save
    SettingsFileRead propRead = ReadSettingsFile(propPath);
    SettingsFileRead unusedRead = ReadSettingsFile(unusedPath);
    // Checked before a document is taken or changed, so a refusal leaves both files unwritten.
    if (RefuseForeign({&propRead, &unusedRead}, texts::kWhereSetPropDef, texts::kCaptionUpdate)) return false;
    // Recorded before the save, which would make the files exist. The entries are in the same
    // order as the files handed to SaveNewOrOld.
    const std::vector<bool> wasMissing = {!IsExistingFile(propPath), !IsExistingFile(unusedPath)};
    IniDocument prop = propRead.TakeDocument();
    IniDocument unused = unusedRead.TakeDocument();
    ApplyPropDef(prop, unused, t);
    return SaveNewOrOld({{propPath, prop.Text()}, {unusedPath, unused.Text()}}, wasMissing);
  } catch (...) {
    report::ShowError(texts::kWhereSetPropDef, "", texts::kCaptionUpdate);
    return false;
  }
}

// The single-file counterpart of SetPropDef. An exception from any step is shown as an error and
// becomes false, so none reaches the caller.
bool SetDirDef(const FileNames& files, const Tables& t) {
  try {
    const std::string path = FilePath(files.DirIniFileName);
    ScopedSettingsLock lock(path);
    SettingsFileRead read = ReadSettingsFile(path);
    if (RefuseForeign({&read}, texts::kWhereSetDirDef, texts::kCaptionUpdate)) return false;
    const std::vector<bool> wasMissing = {!IsExistingFile(path)};
    IniDocument doc = read.TakeDocument();
    ApplyDirDef(doc, t);
    return SaveNewOrOld({{path, doc.Text()}}, wasMissing);
  } catch (...) {
    report::ShowError(texts::kWhereSetDirDef, "", texts::kCaptionUpdate);
    return false;
  }
}

// Counts a file as missing when it lacks user content, even if it exists on disk. If both files
// have their content, nothing is written and the result is true.
bool CreateMissingPropFiles(const FileNames& files, Tables& t, const PropSnapshot& snapshot) {
  try {
    const std::string folder = CurrentFolder();
    ScopedSettingsLock lock(FileInFolder(folder, files.PropIniFileName),  // from the look to the save
                            {FileInFolder(folder, files.UnusedIniFileName)});
    std::optional<PropPairToSave> pair = LoadPropPairToSave(folder, files);
    if (!pair) return false;
    auto& [propPath, unusedPath, prop, unused] = *pair;
    const bool propMissing = !HoldsUserPropPages(prop);
    const bool unusedMissing = !HoldsUnusedEntries(unused);
    if (!propMissing && !unusedMissing) return true;
    if (propMissing) ApplyPropFileDef(prop, t);
    if (unusedMissing) ApplyUnusedFileDef(unused);
    // Needs both documents even when one file is complete. Defaults go in first, then the user's
    // part; of the two documents, just those that lacked content are saved below.
    ApplyPropIni(prop, unused, t, snapshot);
    std::vector<FileToSave> set;
    std::vector<bool> wasMissing;
    if (propMissing) {
      set.push_back({propPath, prop.Text()});
      // Asks the disk again, because a file can lack user pages and still exist.
      wasMissing.push_back(!IsExistingFile(propPath));
    }
    if (unusedMissing) {
      set.push_back({unusedPath, unused.Text()});
      wasMissing.push_back(!IsExistingFile(unusedPath));
    }
    return SaveNewOrOld(set, wasMissing);
  } catch (...) {
    report::ShowError(texts::kWhereSetPropIni, "", texts::kCaptionUpdate);
    return false;
  }
}

// Holds the lock over both loads so that the pair is seen in one state. The second file is not
// loaded when the first already counts as missing. Nothing is caught here, so a load error reaches
// the caller.
bool PropFileCountsAsMissing(const FileNames& files) {
  const std::string folder = CurrentFolder();
  const std::string propPath = FileInFolder(folder, files.PropIniFileName);
  const std::string unusedPath = FileInFolder(folder, files.UnusedIniFileName);
  ScopedSettingsLock lock(propPath, {unusedPath});
  return !HoldsUserPropPages(LoadIniFile(propPath)) || !HoldsUnusedEntries(LoadIniFile(unusedPath));
}

bool DirFileCountsAsMissing(const FileNames& files) {
  return !HoldsUserDirPages(LoadIniFile(FilePath(files.DirIniFileName)));
}

// Looks and saves under one lock, so the file cannot gain pages through another holder of the lock
// in between. A file that already has user pages is left untouched.
bool CreateMissingDirFile(const FileNames& files, Tables& t, const DirSnapshot& snapshot) {
  try {
    const std::string path = FilePath(files.DirIniFileName);
    ScopedSettingsLock lock(path);
    SettingsFileRead read = ReadSettingsFile(path);
    if (RefuseForeign({&read}, texts::kWhereSetDirIni, texts::kCaptionUpdate)) return false;
    IniDocument doc = read.TakeDocument();
    if (HoldsUserDirPages(doc)) return true;
    const std::vector<bool> wasMissing = {!IsExistingFile(path)};
    // Defaults before user data: both steps work on the same document, and one save then writes
    // the complete file.
    ApplyDirDef(doc, t);
    ApplyDirIni(doc, t, snapshot);
    return SaveNewOrOld({{path, doc.Text()}}, wasMissing);
  } catch (...) {
    report::ShowError(texts::kWhereSetDirIni, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
