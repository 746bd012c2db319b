// Settings files read once per routine; files that are not settings files:
// recognised by their text, reported, left alone.
#include "store/foreign_file.h"

#include "report/error_report.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/ini_lines.h"
#include "store/settings_store.h"
#include "store/store_texts.h"

namespace velko::store {

// Reads settings files into memory and sorts out the foreign ones before any parsing.
// ReadSettingsFile stores bytes, absence or an exception; RefuseForeign then tests the bytes, and
// only afterwards does TakeDocument consume them or rethrow. Text is foreign when it has a
// non-blank line but no header, so an empty file passes while one holding just comments does not.
bool IsForeignText(std::string_view text) {
  bool blank = true;
  bool header = false;
  ForEachIniLine(text, [&](const IniLine& line) {  // up to the first header
    if (line.kind == IniLine::Kind::Header) header = true;
    if (line.kind != IniLine::Kind::Blank) blank = false;
    return !header;
  });
  return !header && !blank;
}

bool SettingsFileRead::Foreign() const { return bytes && IsForeignText(*bytes); }

IniDocument SettingsFileRead::TakeDocument() {
  // Must come before the missing-file test: a failed read also leaves bytes empty and would
  // otherwise pass for an empty document.
  if (failure) std::rethrow_exception(failure);
  if (!bytes) return IniDocument();
  IniDocument doc(std::move(*bytes));
  // A moved-from optional still holds a value, so without this Foreign() would go on judging
  // leftover text.
  bytes.reset();
  return doc;
}

SettingsFileRead ReadSettingsFile(std::string path) {
  SettingsFileRead file{std::move(path), std::nullopt, nullptr};
  try {
    file.bytes = ReadWholeFile(file.path);
  } catch (...) {
    file.failure = std::current_exception();
  }
  return file;
}

void ReportForeignFile(const std::string& path, const char* where, const std::string& caption) {
  report::ShowError(where, "\"" + path + "\" " + texts::kMsgNotSettingsFile.sjis(), caption);
}

bool RefuseForeign(std::initializer_list<const SettingsFileRead*> files, const char* where, const std::string& caption) {
  for (const SettingsFileRead* file : files) {
    // False for missing and unreadable files too, so those pass through to TakeDocument.
    if (!file->Foreign()) continue;
    ReportForeignFile(file->path, where, caption);
    return true;
  }
  return false;
}

std::optional<PropPairToSave> LoadPropPairToSave(const std::string& folder, const FileNames& files) {
  SettingsFileRead prop = ReadSettingsFile(FileInFolder(folder, files.PropIniFileName));
  SettingsFileRead unused = ReadSettingsFile(FileInFolder(folder, files.UnusedIniFileName));
  // Both files are tested before either is taken; a foreign second file therefore wins over a
  // failed read of the first.
  if (RefuseForeign({&prop, &unused}, texts::kWhereSetPropIni, texts::kCaptionUpdate)) return std::nullopt;
  IniDocument propDoc = prop.TakeDocument();  // the property file's failure is the one told first
  IniDocument unusedDoc = unused.TakeDocument();
  return PropPairToSave{prop.path, unused.path, std::move(propDoc), std::move(unusedDoc)};
}

}  // namespace velko::store
