// GetDirIni and SetDirIni, and their steps on the document.
#include <optional>
#include <unordered_map>

#include "report/error_report.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/foreign_file.h"
#include "store/load_lock.h"
#include "store/reading.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string ColumnId(const std::string& section, const std::string& name) { return section + '\0' + name; }

void ClearDirTables(Tables& t) {
  t.DefaultDirPages.clear();
  t.DefaultDirColumns.clear();
  t.DirPages.clear();
  t.DirColumns.clear();
}

}  // namespace

bool HoldsUserDirPages(const IniDocument& dir) {
  bool found = false;
  ForEachEntry(dir, [&](const std::string& section, const std::string&, const std::string&) {
    found = found || (Contains(section, "Pages") && !Contains(section, "Default"));
  });
  return found;
}

void ReadDirDocument(const IniDocument& doc, Tables& t) {
  ClearDirTables(t);
  ForEachEntry(doc, [&](const std::string& section, const std::string& key, const std::string& value) {
    const bool isDefault = Contains(section, "Default");
    if (Contains(section, "Pages")) {
      AppendPage(isDefault ? t.DefaultDirPages : t.DirPages, section, key, value, 1);
    } else {
      AppendColumn(isDefault ? t.DefaultDirColumns : t.DirColumns, section, key, value);
    }
  });
  if (t.DirPages.empty()) {  // counts as missing: what the dialog shows for a missing file
    FillDirDefaultTables(t);
    RestoreDirTables(t);
  }
}

void ApplyDirIni(IniDocument& doc, Tables& t, const DirSnapshot& snapshot) {
  // (Section, Name) -> the first column of that identity
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(t.DirColumns.size());
  for (std::size_t i = 0; i < t.DirColumns.size(); ++i)
    first.emplace(ColumnId(t.DirColumns[i].Section, t.DirColumns[i].Name), i);

  if (!t.DirPages.empty()) doc.EraseSection(t.DirPages.front().Section);
  for (const SheetSnapshot& sheet : snapshot.Sheets) {
    if (sheet.Tag < 0 || static_cast<std::size_t>(sheet.Tag) >= t.DirPages.size()) break;
    TPropDirPageIniDt& page = t.DirPages[static_cast<std::size_t>(sheet.Tag)];
    doc.EraseSection(page.ItemSection);
    page.Name = sheet.Caption;
    doc.Write(page.Section, page.Name, DirPageValue(page));
    for (const RowSnapshot& row : sheet.Rows) {
      auto it = first.find(ColumnId(page.ItemSection, row.Caption));
      if (it == first.end()) continue;
      TPropDirIniDt& column = t.DirColumns[it->second];
      // A row without alignment text keeps the column's Alignment rather than failing the save.
      if (row.Alignment) {
        int code = texts::AlignmentCode(*row.Alignment);
        if (code >= 0) column.Alignment = code;
      }
      column.Visible = row.Checked ? 1 : 0;
      doc.Write(column.Section, column.Name, ColumnValue(column));
    }
  }
}

LoadResult LoadDirIni(const FileNames& files, Tables& t) {
  ClearDirTables(t);
  const std::string path = FilePath(files.DirIniFileName);
  std::optional<ScopedSettingsLock> lock;  // the conversion and the read as one
  if (const LoadResult locked = TakeLoadLock(lock, path, texts::kWhereGetDirIni); locked != LoadResult::Loaded)
    return locked;
  if (RefuseForeignFiles({files.DirIniFileName}, texts::kWhereGetDirIni, texts::kCaptionRead)) return LoadResult::Failed;
  // An empty name names no file: read as a missing one.
  const bool named = !files.DirIniFileName.empty();
  if (named && !ChangeDirIni(files)) {
    report::ShowError(texts::kWhereGetDirIni, texts::kMsgDirNotConvertible, texts::kCaptionConversion);
    return LoadResult::Failed;
  }
  try {
    ReadDirDocument(named ? LoadIniFile(path) : IniDocument(), t);
    return LoadResult::Loaded;
  } catch (...) {
    report::ShowError(texts::kWhereGetDirIni, "", texts::kCaptionRead);
    return LoadResult::Failed;
  }
}

bool GetDirIni(const FileNames& files, Tables& t) {
  const LoadResult result = LoadDirIni(files, t);
  if (result == LoadResult::InUse)
    report::ShowError(texts::kWhereGetDirIni, texts::InUseMessage(files.DirIniFileName), texts::kCaptionRead);
  return result == LoadResult::Loaded;
}

bool SetDirIni(const FileNames& files, Tables& t, const DirSnapshot& snapshot) {
  try {
    const std::string path = FilePath(files.DirIniFileName);
    ScopedSettingsLock lock(path);  // from the load to the save
    if (RefuseForeignFiles({files.DirIniFileName}, texts::kWhereSetDirIni, texts::kCaptionUpdate)) return false;
    IniDocument doc = LoadIniFile(path);
    // A file that counts as missing is made whole here, so that it is saved once.
    if (!HoldsUserDirPages(doc)) ApplyDirDef(doc, t);
    ApplyDirIni(doc, t, snapshot);
    SaveIniFile(doc, path);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetDirIni, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
