#include "text/sjis.h"

#include <cstring>

namespace velko::text {

std::size_t FindChar(std::string_view s, char c, std::size_t from) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = CharLength(s, i);
    if (i >= from && len == 1 && s[i] == c) return i;
    i += len;
  }
  return std::string_view::npos;
}

bool EndsWithChar(std::string_view s, char c) {
  std::size_t i = 0;
  std::size_t last = std::string_view::npos;
  std::size_t lastLen = 0;
  while (i < s.size()) {
    last = i;
    lastLen = CharLength(s, i);
    i += lastLen;
  }
  return last != std::string_view::npos && lastLen == 1 && s[last] == c;
}

std::string FoldCase(std::string_view s) {
  std::string out(s);
  std::size_t i = 0;
  while (i < out.size()) {
    if (IsLeadByte(static_cast<unsigned char>(out[i]))) {
      i += CharLength(out, i);  // a double-byte character stays; a lone lead byte is no letter
    } else {
      out[i] = LowerAscii(out[i]);
      ++i;
    }
  }
  return out;
}

// a and b are of the same size.
bool EqualsFoldedBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  std::size_t i = 0;
  // Eight single-byte characters at a time while neither side has a byte of
  // 0x80 or more.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if ((x | y) & 0x8080808080808080ull) break;
    if (LowerAscii8(x) != LowerAscii8(y)) return false;
  }
  // Both sides stay on the same character boundaries: equal single bytes and
  // letters differing in case advance by one, equal double-byte characters by
  // two. Only a lead byte needs the character-aware step.
  while (i < n) {
    const char x = a[i], y = b[i];
    if (x == y) {
      if (!IsLeadByte(static_cast<unsigned char>(x))) {
        ++i;
        continue;
      }
      const std::size_t len = CharLength(a, i);
      if (len != CharLength(b, i)) return false;
      if (len == 2 && a[i + 1] != b[i + 1]) return false;
      i += len;
      continue;
    }
    // different bytes match only as the two cases of an ASCII letter, which
    // are single-byte characters on both sides
    if (LowerAscii(x) != LowerAscii(y)) return false;
    ++i;
  }
  return true;
}

std::string_view TruncateChars(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = CharLength(s, i);
    if (i + len > maxBytes) break;
    i += len;
  }
  return s.substr(0, i);
}

}  // namespace velko::text
