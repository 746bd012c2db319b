/*
 * Turns UTF-8 literals into code page 932 bytes through the codec.
 */
#include "support/cp932_text.h"

#include "text/codec.h"

namespace velko::testing {

std::string Sjis(const std::string& utf8) { return text::Utf8ToCp932(utf8); }

std::string CrLf(const std::string& utf8Lines) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8Lines.size()) {
    // A last line without a newline also gets CR LF, while empty input stays empty.
    std::size_t nl = utf8Lines.find('\n', i);
    if (nl == std::string::npos) nl = utf8Lines.size();
    out += utf8Lines.substr(i, nl - i) + "\r\n";
    i = nl + 1;
  }
  return Sjis(out);
}

}  // namespace velko::testing
