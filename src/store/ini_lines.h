#pragma once
// The one scan of an INI text: its lines in order, numbered as an editor
// numbers them, each sorted by the rules the document loads with, reported
// to a callback as a streaming INI parser reports them. The document's load,
// the foreign-file check and velko-settings' check all read through it, so
// that they cannot come to disagree about what a line is.
#include <cstring>
#include <string_view>
#include <type_traits>

#include "text/sjis.h"

namespace velko::store {

// The text with leading and trailing spaces and control characters removed.
inline std::string_view TrimIni(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The UTF-8 byte-order mark an editor may put in front of a file. It is no
// code page 932 text: a load skips it (else the first header would not be one)
// and a save writes none.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The text after a leading byte-order mark (the text itself when it has none).
inline std::string_view SkipByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// A section name (the text between the brackets) is trimmed like any text,
// except that a control byte right after a lead byte stays: cutting it would
// leave a name ending in a lone lead byte, whose "[name]" header would read
// back as a double-byte character instead of the closing bracket.
inline std::string_view TrimSectionName(std::string_view s) {
  const std::string_view t = TrimIni(s);
  const std::size_t start = static_cast<std::size_t>(t.data() - s.data());
  std::size_t end = start + t.size();
  while (end < s.size() && end > start && text::IsLeadByte(static_cast<unsigned char>(s[end - 1])) &&
         !text::IsTrailByte(static_cast<unsigned char>(s[end]))) {
    ++end;  // keep the byte after a trailing lead byte
  }
  return s.substr(start, end - start);
}

// One line of the text. The views point into the scanned text.
struct IniLine {
  enum class Kind {
    Blank,    // nothing but spaces and control characters
    Comment,  // ";" first
    Header,   // "[name]"
    Entry,    // anything else: "key=value", or a line without "="
  };
  Kind kind = Kind::Blank;
  int number = 0;          // 1-based; CR LF, LF and CR each end a line
  std::string_view raw;    // the line as it stands, without its break
  std::string_view name;   // Header: the section name; Entry: the trimmed key, the whole trimmed line without "="
  std::string_view value;  // Entry: the trimmed text after the first "="
  bool hasEq = false;
};

// Sorts one line (raw, without its break) by the load's rules.
inline IniLine ClassifyIniLine(std::string_view raw, int number) {
  IniLine line;
  line.number = number;
  line.raw = raw;
  const std::string_view t = TrimIni(raw);
  if (t.empty()) return line;
  if (t[0] == ';') {
    line.kind = IniLine::Kind::Comment;
  } else if (t[0] == '[' && text::EndsWithChar(t, ']')) {
    line.kind = IniLine::Kind::Header;
    line.name = TrimSectionName(t.substr(1, t.size() - 2));
  } else {
    line.kind = IniLine::Kind::Entry;
    const void* eq = std::memchr(t.data(), '=', t.size());  // '=' is never a second byte
    if (!eq) {
      line.name = t;
    } else {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(eq) - t.data());
      line.name = TrimIni(t.substr(0, at));
      line.value = TrimIni(t.substr(at + 1));
      line.hasEq = true;
    }
  }
  return line;
}

// Calls onLine(const IniLine&) for each line of text after a leading
// byte-order mark (blank ones too, so that the numbers are an editor's);
// an onLine that returns bool stops the scan by returning false. The scan
// reads each byte once, front to back, and never reads back: onLine may
// overwrite the bytes of the line it is given and of those before it (the
// document moves its lines down in its own buffer as it loads).
template <typename F>
void ForEachIniLine(std::string_view text, F&& onLine) {
  const char* const end = text.data() + text.size();
  const char* p = SkipByteOrderMark(text).data();
  // Each search runs ahead once: its result stays valid until the scan passes it.
  auto search = [&](char c) { return static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p))); };
  const char* nextCr = p < end ? search('\r') : nullptr;
  const char* nextLf = p < end ? search('\n') : nullptr;
  int number = 0;
  while (p < end) {
    if (nextCr && nextCr < p) nextCr = search('\r');
    if (nextLf && nextLf < p) nextLf = search('\n');
    const char* stop = end;
    if (nextCr) stop = nextCr;
    if (nextLf && nextLf < stop) stop = nextLf;
    const IniLine line = ClassifyIniLine(std::string_view(p, static_cast<std::size_t>(stop - p)), ++number);
    if constexpr (std::is_same_v<std::invoke_result_t<F&, const IniLine&>, bool>) {
      if (!onLine(line)) return;
    } else {
      onLine(line);
    }
    if (stop == end) return;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;  // CR LF is one break
  }
}

}  // namespace velko::store
