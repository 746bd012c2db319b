#pragma once
// Turning the files' code page 932 texts into what the program prints:
// UTF-8, JSON strings, and padding by the width a terminal gives a text.
#include <string>
#include <string_view>

namespace velko::cli {

// Code page 932 -> UTF-8 (bytes that are not code page 932 become U+FFFD).
std::string Utf8(std::string_view cp932);

// A JSON string literal, quotes included, of a UTF-8 text.
std::string Json(std::string_view utf8);

// Columns a terminal gives the UTF-8 text: 2 for wide and full-width
// characters (kanji, kana), 1 for the others (half-width katakana too).
std::size_t DisplayWidth(std::string_view utf8);

// The UTF-8 text padded with spaces to at least width columns.
std::string PadRight(std::string_view utf8, std::size_t width);

// At most maxChars characters of a UTF-8 text; a cut one ends in "...".
std::string Shortened(std::string_view utf8, std::size_t maxChars = 60);

}  // namespace velko::cli
