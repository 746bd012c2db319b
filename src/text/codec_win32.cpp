#include <windows.h>

#include <string>

#include "text/codec.h"
#include "text/sjis.h"
#include "text/wide_win32.h"

namespace velko::text {
namespace {

constexpr UINT kCp932 = 932;

// Bytes -> UTF-16 with MB_ERR_INVALID_CHARS; false when the code page does
// not map the bytes.
bool ToWide(UINT codePage, std::string_view in, std::wstring& out) {
  out.clear();
  if (in.empty()) return true;
  const int inLen = static_cast<int>(in.size());
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), inLen, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), inLen, out.data(), n) == n;
}

// UTF-16 -> code page 932 without best-fit characters; false when a
// character would have become the default character.
bool ToCp932(std::wstring_view in, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  const int inLen = static_cast<int>(in.size());
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, in.data(), inLen, nullptr, 0, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return false;
  out.resize(static_cast<std::size_t>(n));
  n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, in.data(), inLen, out.data(), n, nullptr, &usedDefault);
  if (n != static_cast<int>(out.size()) || usedDefault) return false;
  // Only what reads back the same: U+F8F0-U+F8F3 are written as 0xA0,
  // 0xFD-0xFF, which the code page does not read as characters.
  std::wstring back;
  return ToWide(kCp932, out, back) && back == in;
}

std::string WideToUtf8(std::wstring_view in) {
  if (in.empty()) return {};
  const int inLen = static_cast<int>(in.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, in.data(), inLen, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, in.data(), inLen, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  std::wstring wide;
  if (!ToWide(CP_UTF8, utf8, wide)) throw EncodingError("text is not valid UTF-8");
  std::string out;
  if (!ToCp932(wide, out)) throw EncodingError("text cannot be converted from UTF-8 to windows-31j");
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::wstring wide;
  if (ToWide(kCp932, cp932, wide)) return WideToUtf8(wide);
  // Character by character, each one the code page does not map becoming U+FFFD.
  wide.clear();
  std::wstring one;
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t len = CharLength(cp932, i);
    if (ToWide(kCp932, cp932.substr(i, len), one)) {
      wide += one;
    } else {
      wide += L'\xFFFD';
    }
    i += len;
  }
  return WideToUtf8(wide);
}

std::optional<std::wstring> Cp932ToWide(std::string_view cp932) {
  std::wstring wide;
  if (!ToWide(kCp932, cp932, wide)) return std::nullopt;
  return wide;
}

std::optional<std::string> WideToCp932(std::wstring_view wide) {
  std::string out;
  if (!ToCp932(wide, out)) return std::nullopt;
  return out;
}

namespace {

UINT& PathCp() {
  static UINT codePage = kCp932;
  return codePage;
}

// UTF-16 -> the code page without best-fit characters, and only what reads
// back the same.
bool ToCodePage(UINT codePage, std::wstring_view in, std::string& out) {
  if (codePage == kCp932) return ToCp932(in, out);
  out.clear();
  if (in.empty()) return true;
  const int inLen = static_cast<int>(in.size());
  // UTF-8 takes neither flags nor a default character, and has one for every character.
  const bool utf8 = codePage == CP_UTF8;
  BOOL usedDefault = FALSE;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* used = utf8 ? nullptr : &usedDefault;
  int n = WideCharToMultiByte(codePage, flags, in.data(), inLen, nullptr, 0, nullptr, used);
  if (n <= 0 || usedDefault) return false;
  out.resize(static_cast<std::size_t>(n));
  n = WideCharToMultiByte(codePage, flags, in.data(), inLen, out.data(), n, nullptr, used);
  if (n != static_cast<int>(out.size()) || usedDefault) return false;
  std::wstring back;
  return ToWide(codePage, out, back) && back == in;
}

}  // namespace

void SetPathCodePage(unsigned codePage) { PathCp() = codePage; }
unsigned PathCodePage() { return PathCp(); }

std::optional<std::wstring> PathToWide(std::string_view path) {
  std::wstring wide;
  if (!ToWide(PathCp(), path, wide)) return std::nullopt;
  return wide;
}

std::optional<std::string> WideToPath(std::wstring_view wide) {
  std::string out;
  if (!ToCodePage(PathCp(), wide, out)) return std::nullopt;
  return out;
}

bool IsPathLeadByte(unsigned char c) {
  return PathCp() == kCp932 ? IsLeadByte(c) : IsDBCSLeadByteEx(PathCp(), c) != 0;
}

bool CanEncodeCp932(std::string_view utf8) {
  std::wstring wide;
  std::string out;
  return ToWide(CP_UTF8, utf8, wide) && ToCp932(wide, out);
}

}  // namespace velko::text
