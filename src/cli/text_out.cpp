#include "cli/text_out.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

#include "text/codec.h"

namespace velko::cli {

std::string Utf8(std::string_view cp932) { return text::Cp932ToUtf8(cp932); }

std::string Json(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(utf8.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(utf8.data(), i, n, c);
    if (c < 0) {
      ++width;
      continue;
    }
    const auto eaw = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    width += (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
  }
  return width;
}

std::string PadRight(std::string_view utf8, std::size_t width) {
  std::string out(utf8);
  for (std::size_t w = DisplayWidth(utf8); w < width; ++w) out += ' ';
  return out;
}

std::string Shortened(std::string_view utf8, std::size_t maxChars) {
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(utf8.size());
  for (std::size_t count = 0; i < n; ++count) {
    if (count == maxChars) return std::string(utf8.substr(0, static_cast<std::size_t>(i))) + "...";
    UChar32 c;
    U8_NEXT(utf8.data(), i, n, c);
  }
  return std::string(utf8);
}

}  // namespace velko::cli
