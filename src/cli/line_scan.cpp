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

// Well-formed UTF-8 (shortest forms, no surrogates) holding at least one
// character beyond ASCII: what an editor saving as UTF-8 leaves.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyondAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
    beyondAscii = true;
  }
  return beyondAscii;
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
  file.utf8 = !file.notCodePage932.empty() && IsUtf8BeyondAscii(bytes);
  return file;
}

}  // namespace velko::cli
