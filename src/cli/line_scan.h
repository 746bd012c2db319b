#pragma once
// Where each part of a settings file stands: its lines numbered as an editor
// numbers them, sorted into sections by the store's line scan, the one the
// INI document loads with (store/ini_lines.h). The document gives no line
// numbers, so this keeps them.
#include <string>
#include <string_view>
#include <vector>

namespace velko::cli {

struct ScannedLine {
  int line = 0;
  bool hasEq = false;
  std::string key;    // trimmed text before the first "="; the whole line without one
  std::string value;  // trimmed text after the first "="
};

struct ScannedSection {
  int line = 0;
  std::string name;  // as the document names it
  std::vector<ScannedLine> lines;
};

struct ScannedFile {
  std::vector<ScannedSection> sections;
  std::vector<int> beforeFirstSection;  // lines the document drops
  std::vector<int> notCodePage932;      // lines holding bytes that are not code page 932
  bool utf8 = false;                    // valid UTF-8 with characters beyond ASCII, and not code page 932
  bool byteOrderMark = false;           // a UTF-8 byte-order mark before line 1, skipped as the document skips it
  int lineCount = 0;
};

ScannedFile ScanFile(std::string_view bytes);

}  // namespace velko::cli
