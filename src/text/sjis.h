#pragma once
// Character-aware scanning of code page 932 byte strings. A double-byte
// character's second byte lies in 0x40-0xFC and may equal '\\', '[', ']' or an
// ASCII letter ("表" is 95 5C), so searches for those bytes and case folding
// must step over whole characters. Bytes below 0x40 (',', '=', ';', quotes,
// spaces, CR, LF) never occur as a second byte and are safe to find byte-wise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velko::text {

// True for a code page 932 lead byte (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// True for a byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC).
constexpr bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Length in bytes of the character starting at s[i] (1 or 2; 1 for a lead
// byte at the very end or before a byte that cannot follow it). Inline: the
// scanners call it for every character.
inline std::size_t CharLength(std::string_view s, std::size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
          IsTrailByte(static_cast<unsigned char>(s[i + 1])))
             ? 2
             : 1;
}

// The byte lowered when it is an ASCII capital letter.
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// LowerAscii on each of the eight bytes of w at once (bytes of 0x80 and up
// stay as they are).
constexpr std::uint64_t LowerAscii8(std::uint64_t w) {
  constexpr std::uint64_t k01 = 0x0101010101010101ull, k80 = 0x8080808080808080ull;
  const std::uint64_t low7 = w & ~k80;
  const std::uint64_t atLeastA = low7 + k01 * (0x80 - 'A');
  const std::uint64_t aboveZ = low7 + k01 * (0x80 - 'Z' - 1);
  return w | ((atLeastA & ~aboveZ & ~w & k80) >> 2);  // 0x20 into each byte 'A'..'Z'
}

// Position of the first character equal to the single-byte c at or after
// `from`, never matching a second byte; npos when there is none.
std::size_t FindChar(std::string_view s, char c, std::size_t from = 0);

// True when the last character of s is the single byte c.
bool EndsWithChar(std::string_view s, char c);

// Case-insensitive comparison the way the INI files compare section and key
// names: ASCII letters fold only when they are single-byte characters.
// Inline for the usual case of equal bytes; the folding compare is out of line.
bool EqualsFoldedBytes(std::string_view a, std::string_view b);
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a == b || EqualsFoldedBytes(a, b));
}

// The folded form used as an index key: ASCII letters of single-byte
// characters lowered, double-byte characters kept as they are.
std::string FoldCase(std::string_view s);

// Cuts s to at most maxBytes without splitting a double-byte character.
std::string_view TruncateChars(std::string_view s, std::size_t maxBytes);

}  // namespace velko::text
