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

}  // namespace velko::text
