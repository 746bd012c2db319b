/*
 * Writes and reads back the text record that lets an interrupted rewrite be undone. Text puts
 * lengths before the path and the old bytes and ends with a checksum; Parse verifies that checksum
 * before it reads any length. IsNewContent then tells whether given bytes match the length and
 * checksum of the new content kept in the record.
 */
#include "store/undo_record.h"

#include "store/file_system.h"

namespace velko::store::undo {
namespace {

constexpr std::string_view kHeader = "velko undo 1\n";
constexpr std::size_t kHexDigits = 16;

// Fills from the last digit backwards and keeps leading zeros: 255 gives fourteen zeros and "ff".
// Parse needs this fixed width to find the closing checksum.
std::string Hex(std::uint64_t value) {
  std::string text(kHexDigits, '0');
  for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) text[i] = "0123456789abcdef"[value & 15];
  return text;
}

// On success at stands just past the end character, ready for the next field; no digits, a foreign
// character or a missing end character gives nullopt.
std::optional<std::uint64_t> ReadNumber(std::string_view text, std::size_t& at, int base, char end) {
  std::uint64_t value = 0;
  const std::size_t start = at;
  for (; at < text.size() && text[at] != end; ++at) {
    const char c = text[at];
    int digit = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    // The largest 64-bit value takes 20 decimal digits, so a 21st is refused.
    if (digit < 0 || at - start >= 20) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (at == start || at == text.size()) return std::nullopt;
  ++at;  // the end character
  return value;
}

}  // namespace

std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string FileName(const std::string& absolutePath) {
  return fs::kUndoRecordPrefix + Hex(Checksum(absolutePath));
}

std::string Text(const std::string& absolutePath, std::string_view oldBytes, std::string_view newBytes) {
  std::string text(kHeader);
  text += std::to_string(absolutePath.size()) + ' ' + absolutePath + '\n';
  text += std::to_string(oldBytes.size()) + ' ' + std::to_string(newBytes.size()) + ' ';
  text += Hex(Checksum(newBytes)) + '\n';
  text += oldBytes;
  // The checksum is computed before the append, so it leaves out the newline in front of it, just
  // as body does in Parse.
  text += '\n' + Hex(Checksum(text)) + '\n';
  return text;
}

std::optional<Record> Parse(std::string_view text) {
  const std::size_t tail = 1 + kHexDigits + 1;
  if (text.size() < kHeader.size() + tail || text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - tail);
  std::size_t at = text.size() - tail;
  if (text[at] != '\n' || text.back() != '\n') return std::nullopt;
  ++at;
  const std::optional<std::uint64_t> sum = ReadNumber(text, at, 16, '\n');
  if (!sum || *sum != Checksum(body)) return std::nullopt;
  Record r;
  at = kHeader.size();
  const std::optional<std::uint64_t> pathLength = ReadNumber(body, at, 10, ' ');
  // Comparing with the bytes left avoids an overflowing sum, and the last test keeps one byte for
  // the newline read below.
  if (!pathLength || *pathLength > body.size() - at || body.size() - at - *pathLength < 1) return std::nullopt;
  r.path = std::string(body.substr(at, *pathLength));
  at += *pathLength;
  if (body[at++] != '\n') return std::nullopt;
  const std::optional<std::uint64_t> oldLength = ReadNumber(body, at, 10, ' ');
  const std::optional<std::uint64_t> newLength = oldLength ? ReadNumber(body, at, 10, ' ') : std::nullopt;
  const std::optional<std::uint64_t> newSum = newLength ? ReadNumber(body, at, 16, '\n') : std::nullopt;
  // The old bytes may contain newlines, so only their length delimits them, and it must match the
  // rest of the body exactly.
  if (!newSum || *oldLength != body.size() - at) return std::nullopt;
  r.oldBytes = std::string(body.substr(at));
  r.newLength = *newLength;
  r.newChecksum = *newSum;
  return r;
}

bool IsNewContent(const Record& record, std::string_view bytes) {
  return bytes.size() == record.newLength && Checksum(bytes) == record.newChecksum;
}

}  // namespace velko::store::undo
