#pragma once
// Conversion between UTF-8 and Windows code page 932 (Shift-JIS): ICU's
// "windows-31j" on Linux, made to agree byte for byte with the system's code
// page 932 that the Windows build uses. Inside the library every text is a
// std::string of code page 932 bytes; only the string resources and the real
// window's boundary use UTF-8.
#include <stdexcept>
#include <string>
#include <string_view>

namespace velko::text {

class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 -> code page 932. Throws EncodingError when a character has no code
// page 932 form or the input is not valid UTF-8: nothing is ever stored as '?'.
std::string Utf8ToCp932(std::string_view utf8);

// Code page 932 -> UTF-8. Bytes that are not valid code page 932 become
// U+FFFD, so any file content can be shown.
std::string Cp932ToUtf8(std::string_view cp932);

// True when every character of the UTF-8 text has a code page 932 form.
bool CanEncodeCp932(std::string_view utf8);

}  // namespace velko::text
