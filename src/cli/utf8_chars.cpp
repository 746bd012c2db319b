/*
 * Decodes UTF-8 one character at a time and measures its terminal columns, both through ICU.
 */
#include "cli/utf8_chars.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace velko::cli {

Utf8Char NextUtf8Char(std::string_view utf8, std::size_t at) {
  int32_t i = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(utf8.data(), i, static_cast<int32_t>(utf8.size()), c);
  return {c, static_cast<std::size_t>(i)};
}

std::size_t ColumnWidth(int32_t code) {
  // Bytes that failed to decode have a negative code and still take one column.
  if (code < 0) return 1;
  const auto eaw = static_cast<UEastAsianWidth>(u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH));
  return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

}  // namespace velko::cli
