#include "text/sjis.h"

namespace velko::text {

std::size_t CharLength(std::string_view s, std::size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
          IsTrailByte(static_cast<unsigned char>(s[i + 1])))
             ? 2
             : 1;
}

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

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string FoldCase(std::string_view s) {
  std::string out(s);
  std::size_t i = 0;
  while (i < out.size()) {
    std::size_t len = CharLength(out, i);
    if (len == 1) out[i] = Lower(out[i]);
    i += len;
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size()) {
    std::size_t len = CharLength(a, i);
    if (len != CharLength(b, i)) return false;
    if (len == 1) {
      if (Lower(a[i]) != Lower(b[i])) return false;
    } else if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
      return false;
    }
    i += len;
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
