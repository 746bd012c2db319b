#pragma once
// Code page 932 <-> UTF-16 for the wide Windows API (file names, the current
// directory). Windows builds only.
#include <optional>
#include <string>
#include <string_view>

namespace velko::text {

// nullopt when the bytes are not valid code page 932.
std::optional<std::wstring> Cp932ToWide(std::string_view cp932);
// nullopt when a character has no code page 932 form.
std::optional<std::string> WideToCp932(std::wstring_view wide);

// The code page of file names and paths: the bytes a caller names a file
// with, as the system's A functions take them. 932 unless set (the library's
// entry sets the host's ANSI code page for the length of a call).
void SetPathCodePage(unsigned codePage);
unsigned PathCodePage();
// nullopt when the bytes are not valid in the code page of paths.
std::optional<std::wstring> PathToWide(std::string_view path);
// nullopt when a character has no form in the code page of paths.
std::optional<std::string> WideToPath(std::wstring_view wide);
// True for the first byte of a double-byte character of that code page.
bool IsPathLeadByte(unsigned char c);

}  // namespace velko::text
