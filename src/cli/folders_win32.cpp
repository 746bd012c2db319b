#include <windows.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/folders.h"
#include "cli/scratch_folder.h"
#include "report/error_report.h"
#include "text/wide_win32.h"

namespace velko::cli {
namespace {

std::string Reason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

std::wstring Wide(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) throw report::Failure("cannot use the folder name \"" + path + "\": " + Reason(ERROR_INVALID_NAME));
  return *wide;
}

std::wstring CurrentDirectory() {
  std::wstring dir(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data());
    if (n == 0) throw report::Failure("cannot open the current folder: " + Reason(GetLastError()));
    if (n < dir.size()) return dir.substr(0, n);
    dir.resize(n);
  }
}

}  // namespace

// The user's temporary folder is the user's own (its access list); the new
// folder inherits that. Its name is random so that no other process guesses it.
std::string NewPrivateFolder() {
  std::wstring tmp(MAX_PATH + 1, L'\0');
  const DWORD n = GetTempPathW(static_cast<DWORD>(tmp.size()), tmp.data());
  if (n == 0 || n >= tmp.size()) throw report::Failure("cannot create a temporary folder: " + Reason(GetLastError()));
  tmp.resize(n);
  for (int attempt = 0; attempt < 100; ++attempt) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    unsigned long long v = static_cast<unsigned long long>(now.QuadPart) * 6364136223846793005ull ^
                           (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ static_cast<unsigned long long>(attempt);
    std::wstring name = L"velko-settings-";
    for (int i = 0; i < 6; ++i, v /= 36) name += L"0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
    const std::wstring path = tmp + name;
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      std::optional<std::string> narrow = text::WideToCp932(path);
      if (narrow) return *narrow;
      RemoveDirectoryW(path.c_str());
      throw report::Failure("cannot create a temporary folder: its path has no code page 932 form");
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw report::Failure("cannot create a temporary folder: " + Reason(GetLastError()));
}

void RemoveFolderTree(const std::string& path) noexcept {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return;
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(*wide), ec);
}

void EnterFolder(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (!SetCurrentDirectoryW(wide.c_str())) throw report::Failure("cannot enter \"" + path + "\": " + Reason(GetLastError()));
}

CurrentFolder::CurrentFolder(const std::string& path) : previous_(CurrentDirectory()) { EnterFolder(path); }

CurrentFolder::~CurrentFolder() {
  if (!SetCurrentDirectoryW(previous_.c_str())) {
    // the folder we came from is gone; nothing sensible is left to do
  }
}

}  // namespace velko::cli
