#pragma once
// The characters of a UTF-8 text and the columns a terminal gives each:
// ICU on Linux; on Windows the system's UTF-8 decoding and a table of the
// wide characters (east_asian_wide.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velko::cli {

struct Utf8Char {
  int32_t code;     // the code point; negative for bytes that are not UTF-8
  std::size_t end;  // the offset just after the character
};

// The character that starts at offset at (< utf8.size()).
Utf8Char NextUtf8Char(std::string_view utf8, std::size_t at);

// 2 for wide and full-width code points (East Asian Width W and F), 1 else.
std::size_t ColumnWidth(int32_t code);

}  // namespace velko::cli
