#include "cli/line_scan.h"

#include "store/ini_lines.h"
#include "text/codec.h"
#include "text/sjis.h"

namespace velko::cli {
namespace {

// U+FFFD in UTF-8: what the converter makes of bytes that are not code page 932.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsCodePage932(std::string_view line) {
  bool multiByte = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) continue;
    if (text::IsLeadByte(c)) {
      if (i + 1 >= line.size() || !text::IsTrailByte(static_cast<unsigned char>(line[i + 1]))) return false;
      ++i;
      multiByte = true;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      return false;  // bytes the code page leaves unassigned
    }
  }
  // Well-formed; a pair may still name no character.
  return !multiByte || text::Cp932ToUtf8(line).find(kReplacement) == std::string::npos;
}

}  // namespace

ScannedFile ScanFile(std::string_view bytes) {
  ScannedFile file;
  file.byteOrderMark = bytes.starts_with(store::kByteOrderMark);  // line 1 starts after the mark
  store::ForEachIniLine(bytes, [&](const store::IniLine& l) {
    file.lineCount = l.number;
    if (!IsCodePage932(l.raw)) file.notCodePage932.push_back(l.number);
    switch (l.kind) {
      case store::IniLine::Kind::Blank:
      case store::IniLine::Kind::Comment:
        break;
      case store::IniLine::Kind::Header:
        file.sections.push_back(ScannedSection{l.number, std::string(l.name), {}});
        break;
      case store::IniLine::Kind::Entry:
        if (file.sections.empty()) {
          file.beforeFirstSection.push_back(l.number);
        } else {
          file.sections.back().lines.push_back(
              ScannedLine{l.number, l.hasEq, std::string(l.name), std::string(l.value)});
        }
        break;
    }
  });
  return file;
}

}  // namespace velko::cli
