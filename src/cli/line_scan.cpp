#include "cli/line_scan.h"

#include "store/ini_document.h"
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
  file.byteOrderMark = bytes.starts_with(store::kByteOrderMark);
  int number = 0;
  std::size_t i = file.byteOrderMark ? store::kByteOrderMark.size() : 0;  // line 1 starts after the mark
  while (i < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view raw = bytes.substr(i, end - i);
    ++number;
    if (!IsCodePage932(raw)) file.notCodePage932.push_back(number);
    const std::string_view t = store::TrimIni(raw);
    if (!t.empty() && t[0] != ';') {
      if (t[0] == '[' && text::EndsWithChar(t, ']')) {
        file.sections.push_back(ScannedSection{number, {}, {}});
      } else if (file.sections.empty()) {
        file.beforeFirstSection.push_back(number);
      } else {
        ScannedLine line{number, false, std::string(t), {}};
        if (std::size_t eq = t.find('='); eq != std::string_view::npos) {
          line.hasEq = true;
          line.key = std::string(store::TrimIni(t.substr(0, eq)));
          line.value = std::string(store::TrimIni(t.substr(eq + 1)));
        }
        file.sections.back().lines.push_back(std::move(line));
      }
    }
    if (end >= bytes.size()) break;
    i = end + 1;
    if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;  // CR LF is one break
  }
  file.lineCount = number;
  // The section names exactly as the document trims them; one per header, in order.
  const std::vector<std::string> names = store::IniDocument(bytes).SectionNames();
  for (std::size_t k = 0; k < file.sections.size() && k < names.size(); ++k) file.sections[k].name = names[k];
  return file;
}

}  // namespace velko::cli
