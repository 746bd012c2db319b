// Files that are not settings files: recognised by their text, reported, left alone.
#include "store/foreign_file.h"

#include <optional>

#include "report/error_report.h"
#include "store/document_steps.h"
#include "store/file_io.h"
#include "store/ini_document.h"
#include "store/settings_store.h"
#include "store/store_texts.h"
#include "text/sjis.h"

namespace velko::store {

bool IsForeignText(std::string_view text) {
  text = SkipByteOrderMark(text);
  bool blank = true;
  std::size_t i = 0;
  while (i < text.size()) {  // line by line, up to the first header
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimIni(text.substr(i, end - i));
    if (!line.empty()) {
      if (line.front() == '[' && text::EndsWithChar(line, ']')) return false;
      blank = false;
    }
    i = end + 1;
  }
  return !blank;
}

bool IsForeignFile(const std::string& name) {
  std::optional<std::string> text;
  try {
    text = ReadWholeFile(FilePath(name));
  } catch (...) {
    return false;  // missing or unreadable: the reader reports that itself
  }
  return text && IsForeignText(*text);
}

bool IsForeignPropFile(const FileNames& files) { return IsForeignFile(files.PropIniFileName); }

void ReportForeignFile(const std::string& name, const char* where, const std::string& caption) {
  report::ShowError(where, "\"" + FilePath(name) + "\" " + texts::kMsgNotSettingsFile.sjis(), caption);
}

void ReportForeignPropFile(const FileNames& files, const char* where, const std::string& caption) {
  ReportForeignFile(files.PropIniFileName, where, caption);
}

bool RefuseForeignFiles(const std::vector<std::string>& names, const char* where, const std::string& caption) {
  for (const std::string& name : names) {
    if (!IsForeignFile(name)) continue;
    ReportForeignFile(name, where, caption);
    return true;
  }
  return false;
}

std::optional<PropPairToSave> LoadPropPairToSave(const FileNames& files) {
  if (RefuseForeignFiles({files.PropIniFileName, files.UnusedIniFileName}, texts::kWhereSetPropIni,
                         texts::kCaptionUpdate))
    return std::nullopt;
  PropPairToSave pair{FilePath(files.PropIniFileName), FilePath(files.UnusedIniFileName), {}, {}};
  pair.prop = LoadIniFile(pair.propPath);
  pair.unused = LoadIniFile(pair.unusedPath);
  return pair;
}

}  // namespace velko::store
