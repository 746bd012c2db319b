// GetDirIni and SetDirIni, and their steps on the document.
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

// The zero character keeps the two parts apart: without it, section "ab" with name "c" and section
// "a" with name "bc" would give the same id.
std::string ColumnId(const std::string& section, const std::string& name) { return section + '\0' + name; }

void ClearDirTables(Tables& t) {
  t.DefaultDirPages.clear();
  t.DefaultDirColumns.clear();
  t.DirPages.clear();
  t.DirColumns.clear();
}

}  // namespace

// True as soon as one entry belongs to the user page section. A document with defaults alone, or
// an empty one, gives false.
bool HoldsUserDirPages(const IniDocument& dir) {
  bool found = false;
  ForEachEntry(dir, [&](const std::string& section, const std::string&, const std::string&) {
    found = found || DirTableOf(section) == DirTable::DirPages;
  });
  return found;
}

void ReadDirDocument(const IniDocument& doc, Tables& t) {
  ClearDirTables(t);
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    // An entry that matches none of the four cases is passed over and enters no table.
    switch (DirTableOf(section)) {
      case DirTable::DefaultDirPages: AppendPage(t.DefaultDirPages, section, key, value, 1); break;
      case DirTable::DirPages: AppendPage(t.DirPages, section, key, value, 1); break;
      case DirTable::DefaultDirColumns: AppendColumn(t.DefaultDirColumns, section, key, value); break;
      case DirTable::DirColumns: AppendColumn(t.DirColumns, section, key, value); break;
    }
  });
  if (t.DirPages.empty()) {  // counts as missing: what the dialog shows for a missing file
    // Replaces the default tables too, even if the file supplied some, so that the user tables are
    // copied from the built-in rows.
    FillDirDefaultTables(t);
    RestoreDirTables(t);
  }
}

// Carries the dialog's state into the document and, in place, into t, so the tables change before
// anything is saved.
void ApplyDirIni(IniDocument& doc, Tables& t, const DirSnapshot& snapshot) {
  // (Section, Name) -> the first column of that identity
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(t.DirColumns.size());
  // emplace keeps the entry that is already there, so of two columns with the same section and
  // name the earlier one is used.
  for (std::size_t i = 0; i < t.DirColumns.size(); ++i)
    first.emplace(ColumnId(t.DirColumns[i].Section, t.DirColumns[i].Name), i);

  // Without pages there is no section name to erase, and the tag check below then ends the loop at
  // the first sheet.
  if (!t.DirPages.empty()) doc.EraseSection(t.DirPages.front().Section);
  for (const SheetSnapshot& sheet : snapshot.Sheets) {
    // A tag is an index into DirPages. One outside the range ends the whole walk, so the sheets
    // after it are not written either.
    if (sheet.Tag < 0 || static_cast<std::size_t>(sheet.Tag) >= t.DirPages.size()) break;
    TPropDirPageIniDt& page = t.DirPages[static_cast<std::size_t>(sheet.Tag)];
    // Erasing first means the section ends up with just the rows written below, in the order of
    // the sheet.
    doc.EraseSection(page.ItemSection);
    page.Name = sheet.Caption;
    doc.Write(page.Section, page.Name, DirPageValue(page));
    for (const RowSnapshot& row : sheet.Rows) {
      auto it = first.find(ColumnId(page.ItemSection, row.Caption));
      // A row that matches no known column is skipped, and since its section was erased it does
      // not appear in the document.
      if (it == first.end()) continue;
      TPropDirIniDt& column = t.DirColumns[it->second];
      // A row without alignment text keeps the column's Alignment rather than failing the save.
      if (row.Alignment) {
        int code = texts::AlignmentCode(*row.Alignment);
        // A negative code means the text is no known alignment; the column then keeps the one it
        // had.
        if (code >= 0) column.Alignment = code;
      }
      column.Visible = row.Checked ? 1 : 0;
      doc.Write(column.Section, column.Name, ColumnValue(column));
    }
  }
}

// Empties the tables first, so a refusal, a lock in use or a failed conversion leaves them empty
// and not with older content.
LoadResult LoadDirIni(const FileNames& files, Tables& t) {
  ClearDirTables(t);
  const std::string path = FileInFolder(CurrentFolder(), files.DirIniFileName);
  // Declared outside the if statement so that the lock, once taken, is held until the function
  // returns.
  std::optional<ScopedSettingsLock> lock;  // the conversion and the read as one
  if (const LoadResult locked = TakeLoadLock(lock, path, texts::kWhereGetDirIni); locked != LoadResult::Loaded)
    return locked;
  SettingsFileRead read = ReadSettingsFile(path);
  if (RefuseForeign({&read}, texts::kWhereGetDirIni, texts::kCaptionRead)) return LoadResult::Failed;
  // An empty name names no file: read as a missing one.
  IniDocument doc;
  // With an empty name the conversion is skipped and doc stays empty, so ReadDirDocument falls
  // back to the built-in defaults and the load succeeds.
  if (!files.DirIniFileName.empty() && !ConvertDirDocument(read, doc)) {
    report::ShowError(texts::kWhereGetDirIni, texts::kMsgDirNotConvertible, texts::kCaptionConversion);
    return LoadResult::Failed;
  }
  try {
    ReadDirDocument(doc, t);
    return LoadResult::Loaded;
  } catch (...) {
    report::ShowError(texts::kWhereGetDirIni, "", texts::kCaptionRead);
    return LoadResult::Failed;
  }
}

// Turns the three-way result into a bool and shows the in-use message, which LoadDirIni leaves to
// its caller as a result.
bool GetDirIni(const FileNames& files, Tables& t) {
  const LoadResult result = LoadDirIni(files, t);
  if (result == LoadResult::InUse)
    report::ShowError(texts::kWhereGetDirIni, texts::InUseMessage(files.DirIniFileName), texts::kCaptionRead);
  return result == LoadResult::Loaded;
}

bool SetDirIni(const FileNames& files, Tables& t, const DirSnapshot& snapshot) {
  try {
    const std::string path = FileInFolder(CurrentFolder(), files.DirIniFileName);
    ScopedSettingsLock lock(path);  // from the load to the save
    SettingsFileRead read = ReadSettingsFile(path);
    if (RefuseForeign({&read}, texts::kWhereSetDirIni, texts::kCaptionUpdate)) return false;
    IniDocument doc = read.TakeDocument();
    // A file that counts as missing is made whole here, so that it is saved once.
    if (!HoldsUserDirPages(doc)) ApplyDirDef(doc, t);
    // Runs after the defaults are in place, because it erases and rewrites the user sections on
    // top of them.
    ApplyDirIni(doc, t, snapshot);
    SaveIniFile(doc, path);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetDirIni, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
