// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "cli/folders.h"
#include "cli/scratch_folder.h"
#include "report/error_report.h"
#include "text/wide_win32.h"

namespace velko::cli {
namespace {

std::string Reason(DWORD err) { return std::system_category().message(static_cast<int>(err)); }

// Converts a code page 932 path for the wide system calls; a path that cannot be converted throws,
// with the system's text for an invalid name as the reason.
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
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed, terminator included. A path of 300 characters first gives 301, the buffer grows
    // to 301, and the next call gives 300, which is below the size.
    if (n < dir.size()) return dir.substr(0, n);
    dir.resize(n);
  }
}

}  // namespace

// The folder's access list is its own, not its parent's: full access for its
// owner alone, whatever the temporary folder lets others do. Its name is
// hard to guess, and an existing folder is never taken over.
std::string NewPrivateFolder() {
  PSECURITY_DESCRIPTOR ownerOnly = nullptr;
  // P blocks entries inherited from the parent, and OICI passes the single full-access entry on to
  // files and folders made inside.
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;OW)", SDDL_REVISION_1, &ownerOnly, nullptr))
    throw report::Failure("cannot create a temporary folder: " + Reason(GetLastError()));
  // The system allocates the descriptor, and this guard releases it on each way out, the throws
  // below included.
  struct Free {
    PSECURITY_DESCRIPTOR sd;
    ~Free() { LocalFree(sd); }
  } freeLater{ownerOnly};
  SECURITY_ATTRIBUTES security{sizeof security, ownerOnly, FALSE};
  std::random_device random;  // the system's random numbers (rand_s)
  std::wstring tmp(MAX_PATH + 1, L'\0');
  const DWORD n = GetTempPathW(static_cast<DWORD>(tmp.size()), tmp.data());
  if (n == 0 || n >= tmp.size()) throw report::Failure("cannot create a temporary folder: " + Reason(GetLastError()));
  // GetTempPathW ends the path with a backslash, so the name can be appended directly.
  tmp.resize(n);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = L"velko-settings-";
    // The literal has 36 characters, so the index stays within 0 to 35 and never reaches the
    // terminator.
    for (int i = 0; i < 8; ++i) name += L"0123456789abcdefghijklmnopqrstuvwxyz"[random() % 36];
    const std::wstring path = tmp + name;
    if (CreateDirectoryW(path.c_str(), &security)) {
      std::optional<std::string> narrow = text::WideToCp932(path);
      if (narrow) return *narrow;
      // The caller could not be told this path, so the new, still empty folder is removed before
      // the throw.
      RemoveDirectoryW(path.c_str());
      throw report::Failure("cannot create a temporary folder: its path has no code page 932 form");
    }
    // Only a name already in use is worth another try; other errors would come back with a new
    // name too.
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

bool IsFolder(const std::string& path) noexcept {
  const std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit among them, so without the
  // first test a missing path would pass as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void EnterFolder(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (!SetCurrentDirectoryW(wide.c_str())) throw report::Failure("cannot enter \"" + path + "\": " + Reason(GetLastError()));
}

// The old directory is saved before the new one is entered; if EnterFolder throws, the current
// directory has not changed and there is nothing to restore.
CurrentFolder::CurrentFolder(const std::string& path) : previous_(CurrentDirectory()) { EnterFolder(path); }

CurrentFolder::~CurrentFolder() {
  if (!SetCurrentDirectoryW(previous_.c_str())) {
    // the folder we came from is gone; nothing sensible is left to do
  }
}

}  // namespace velko::cli
