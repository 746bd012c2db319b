/*
 * Converts, quotes, measures and cuts text for output. Only Utf8 takes code page 932; the others
 * expect UTF-8, so it has to come first.
 */
#include "cli/text_out.h"

#include <cstdio>

#include "cli/utf8_chars.h"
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
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = NextUtf8Char(utf8, i);
    width += ColumnWidth(c.code);
    i = c.end;
  }
  return width;
}

std::string PadRight(std::string_view utf8, std::size_t width) {
  std::string out(utf8);
  // Counts columns, not bytes: two kanji take six bytes but four columns, so a width of 6 adds two
  // spaces. Wider text is not cut.
  for (std::size_t w = DisplayWidth(utf8); w < width; ++w) out += ' ';
  return out;
}

std::string Shortened(std::string_view utf8, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < utf8.size(); ++count) {
    // Reached only with text left over: exactly maxChars characters stay whole, and the dots come
    // on top of the limit.
    if (count == maxChars) return std::string(utf8.substr(0, i)) + "...";
    i = NextUtf8Char(utf8, i).end;
  }
  return std::string(utf8);
}

}  // namespace velko::cli
