// The built-in defaults into the tables and into new files.
#include "report/error_report.h"
#include "report/message_box.h"
#include "store/default_table.h"
#include "store/file_io.h"
#include "store/reading.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// The source text without its first 8 bytes ("Default_"); empty when shorter.
std::string Stripped(const std::string& s) { return s.size() > 8 ? s.substr(8) : std::string(); }

void FillPages(std::vector<TPropDirPageIniDt>& table, TableRun run, int mode) {
  const auto& rows = DefaultTable();
  table.clear();
  for (std::size_t i = run.first; i < run.first + run.count; ++i)
    AppendPage(table, rows[i].Section, rows[i].Ident, rows[i].Value, mode);
}

void FillItems(std::vector<TPropDirIniDt>& table, TableRun run) {
  const auto& rows = DefaultTable();
  table.clear();
  for (std::size_t i = run.first; i < run.first + run.count; ++i)
    AppendPropItem(table, rows[i].Section, rows[i].Ident, rows[i].Value);
}

void WriteRows(IniDocument& doc, TableRun run) {
  const auto& rows = DefaultTable();
  for (std::size_t i = run.first; i < run.first + run.count; ++i) doc.Write(rows[i].Section, rows[i].Ident, rows[i].Value);
}

void WriteRow(IniDocument& doc, std::size_t i) {
  const auto& row = DefaultTable()[i];
  doc.Write(row.Section, row.Ident, row.Value);
}

// Creates the file when missing; shows the file-creation warning and returns false when it cannot.
bool EnsureFile(const std::string& name) {
  if (FileExists(name)) return true;
  const std::string path = FilePath(name);
  if (CreateEmptyFile(path)) return true;
  report::ShowMessageBox("\"" + path + "\" " + texts::kMsgCannotCreateFile.sjis(), texts::kCaptionFileCreation,
                         report::Buttons::Ok, report::Icon::Warning, 0);
  return false;
}

std::vector<TPropDirPageIniDt> CopyPages(const std::vector<TPropDirPageIniDt>& source) {
  std::vector<TPropDirPageIniDt> target;
  target.reserve(source.size());
  for (const TPropDirPageIniDt& s : source) {
    TPropDirPageIniDt p = s;
    p.Section = Stripped(s.Section);
    p.ItemSection = Stripped(s.ItemSection);
    target.push_back(std::move(p));
  }
  return target;
}

enum class ItemKind { Prop, Unused, Column };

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

void FillPropDefaultTables(Tables& t) {
  FillPages(t.DefaultDefPages, kRunDefPages, 0);
  FillPages(t.DefaultDetailPages, kRunDetailPages, 0);
  FillItems(t.DefaultItems, kRunItems);
  FillItems(t.DefaultUnusedItems, kRunUnused);
}

void FillDirDefaultTables(Tables& t) {
  FillPages(t.DefaultDirPages, kRunDirPages, 1);
  const auto& rows = DefaultTable();
  t.DefaultDirColumns.clear();
  for (std::size_t i = kRunDirColumns.first; i < kRunDirColumns.first + kRunDirColumns.count; ++i)
    AppendColumn(t.DefaultDirColumns, rows[i].Section, rows[i].Ident, rows[i].Value);
}

void RestorePropTables(Tables& t) {
  t.DefPages.clear();
  t.DetailPages.clear();
  t.PropItems.clear();
  t.UnusedItems.clear();
  t.DefPages = CopyPages(t.DefaultDefPages);
  t.DetailPages = CopyPages(t.DefaultDetailPages);
  t.PropItems = CopyItems(t.DefaultItems, ItemKind::Prop);
  t.UnusedItems = CopyItems(t.DefaultUnusedItems, ItemKind::Unused);
}

void RestoreDirTables(Tables& t) {
  t.DirPages.clear();
  t.DirColumns.clear();
  t.DirPages = CopyPages(t.DefaultDirPages);
  t.DirColumns = CopyItems(t.DefaultDirColumns, ItemKind::Column);
}

bool SetPropDef(const FileNames& files, const Tables& t) {
  try {
    if (!EnsureFile(files.PropIniFileName)) return false;
    const std::string propPath = FilePath(files.PropIniFileName);
    IniDocument prop = LoadIniFile(propPath);
    prop.Write("Property_Version", "IniVersion", "V1.61");
    prop.EraseSection("Default_Def_Pages");
    prop.EraseSection("Default_Detail_Pages");
    WriteRows(prop, kRunDefPages);
    for (std::size_t i = 0; i < kRunDetailPages.count; ++i) {
      if (i < t.DefaultDetailPages.size()) prop.EraseSection(t.DefaultDetailPages[i].ItemSection);
      WriteRow(prop, kRunDetailPages.first + i);
    }
    WriteRows(prop, kRunItems);
    SaveIniFile(prop, propPath);

    if (!EnsureFile(files.UnusedIniFileName)) return false;
    const std::string unusedPath = FilePath(files.UnusedIniFileName);
    IniDocument unused = LoadIniFile(unusedPath);
    unused.EraseSection("Default_Unused_List");
    WriteRows(unused, kRunUnused);
    SaveIniFile(unused, unusedPath);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetPropDef, "", texts::kCaptionUpdate);
    return false;
  }
}

bool SetDirDef(const FileNames& files, const Tables& t) {
  try {
    if (!EnsureFile(files.DirIniFileName)) return false;
    const std::string path = FilePath(files.DirIniFileName);
    IniDocument doc = LoadIniFile(path);
    doc.EraseSection("Default_Pages");
    for (std::size_t i = 0; i < kRunDirPages.count; ++i) {
      if (i < t.DefaultDirPages.size()) doc.EraseSection(t.DefaultDirPages[i].ItemSection);
      WriteRow(doc, kRunDirPages.first + i);
    }
    WriteRows(doc, kRunDirColumns);
    SaveIniFile(doc, path);
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereSetDirDef, "", texts::kCaptionUpdate);
    return false;
  }
}

}  // namespace velko::store
