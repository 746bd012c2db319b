// ChangeDirIni: the obsolete column "通し番号" removed from every section.
#include "report/error_report.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/foreign_file.h"
#include "store/migration.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {
const text::ResourceText kSerialNumber{"通し番号"};
}

// Checks each section before deleting, so the result tells whether the document changed. A second
// run finds nothing and returns false.
bool RemoveSerialNumber(IniDocument& doc) {
  bool removed = false;
  for (const std::string& section : doc.SectionNames()) {
    if (doc.KeyExists(section, kSerialNumber.sjis())) {
      doc.DeleteKey(section, kSerialNumber.sjis());
      removed = true;
    }
  }
  return removed;
}

// Hands the converted document back through doc. Reading and converting have separate try blocks
// so that each failure is shown under its own caption.
bool ConvertDirDocument(SettingsFileRead& dir, IniDocument& doc) {
  try {
    doc = dir.TakeDocument();
  } catch (...) {
    report::ShowError(texts::kWhereChangeDirIni, "", texts::kCaptionRead);
    return false;
  }
  try {
    if (RemoveSerialNumber(doc)) SaveIniFile(doc, dir.path);  // a file with nothing to remove is left untouched
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereChangeDirIni, "", texts::kCaptionConversion);
    return false;
  }
}

// Converts the file on disk for callers that do not need its content; the document is dropped
// afterwards.
bool ChangeDirIni(const FileNames& files) {
  SettingsFileRead dir = ReadSettingsFile(FilePath(files.DirIniFileName));
  IniDocument doc;
  return ConvertDirDocument(dir, doc);
}

}  // namespace velko::store
