#pragma once
// Readable UTF-8 in a test, code page 932 bytes as the files hold them.
#include <string>

namespace velko::testing {

// The code page 932 bytes of a UTF-8 text.
std::string Sjis(const std::string& utf8);
// Code page 932 text of "\n"-separated UTF-8 lines, each ended by CR LF.
std::string CrLf(const std::string& utf8Lines);

}  // namespace velko::testing
