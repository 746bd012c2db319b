/*
 * Decodes UTF-8 through the Windows converter and finds widths in a sorted table of ranges. Bad
 * bytes advance by one, so a loop over the text always moves on.
 */
#include <windows.h>

#include <algorithm>

#include "cli/east_asian_wide.h"
#include "cli/utf8_chars.h"

namespace velko::cli {

// The length its lead byte gives a character; the system checks the rest.
Utf8Char NextUtf8Char(std::string_view utf8, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at]);
  const std::size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || at + len > utf8.size()) return {-1, at + 1};
  wchar_t wide[2];
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + at, static_cast<int>(len), wide, 2);
  if (n == 1) return {static_cast<int32_t>(wide[0]), at + len};
  // A surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  if (n == 2) return {0x10000 + ((static_cast<int32_t>(wide[0]) - 0xD800) << 10) + (static_cast<int32_t>(wide[1]) - 0xDC00), at + len};
  return {-1, at + 1};
}

std::size_t ColumnWidth(int32_t code) {
  const auto after = std::upper_bound(std::begin(kEastAsianWide), std::end(kEastAsianWide), code,
                                      [](int32_t c, const CodeRange& r) { return c < r.first; });
  // Only the last range that starts at or before code can hold it.
  return after != std::begin(kEastAsianWide) && code <= (after - 1)->last ? 2 : 1;
}

}  // namespace velko::cli
