// Prints this build's code page 932 tables: every one- and two-byte sequence
// decoded, and every BMP character encoded (or "-" when refused). The Linux
// and the Windows builds must print the same (scripts/test-windows.sh).
#include <cstdio>
#include <string>

#include "text/codec.h"

using namespace velko::text;

namespace {

// The code points of a UTF-8 text, as "U+XXXX" words.
std::string CodePoints(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    char buf[16];
    std::snprintf(buf, sizeof buf, " U+%04X", cp);
    out += buf;
    i += len;
  }
  return out;
}

std::string Utf8Of(unsigned cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace

int main() {
  for (unsigned b = 0; b < 0x100; ++b) {
    std::string in(1, static_cast<char>(b));
    std::printf("b %02X ->%s\n", b, CodePoints(Cp932ToUtf8(in)).c_str());
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string in{static_cast<char>(lead), static_cast<char>(trail)};
      std::printf("b %02X%02X ->%s\n", lead, trail, CodePoints(Cp932ToUtf8(in)).c_str());
    }
  }
  for (unsigned cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    std::printf("u %04X ->", cp);
    try {
      for (unsigned char c : Utf8ToCp932(Utf8Of(cp))) std::printf(" %02X", c);
    } catch (const EncodingError&) {
      std::printf(" -");
    }
    std::printf("\n");
  }
  return 0;
}
