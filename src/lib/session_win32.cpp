// One call of the host on Windows: the dialog made with the Win32 toolkit,
// owned by the host's window, shown modally and freed again. Nothing thrown
// reaches the host.
#include <windows.h>

#include <string>

#include "dialog/frm_custom.h"
#include "lib/session.h"
#include "text/wide_win32.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::lib {

namespace {

// The folder of the host's executable, in the code page of paths ("" when it has no such name).
std::string HostExeFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t sep = path.find_last_of(L"\\/");
  if (sep != std::wstring::npos) path.resize(sep);
  return text::WideToPath(path).value_or(std::string());
}

// A window handle the host passed: 0, or one that is no window, means none.
// Window handles keep 32 significant bits on 64-bit Windows too, sign-extended.
HWND OwnerOf(std::uint32_t window) {
  HWND owner = reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(window)));
  return owner && IsWindow(owner) ? owner : nullptr;
}

}  // namespace

// The names are the host's ANSI strings, as the system's A functions take
// them: every path of the call is in the ANSI code page (932 on a Japanese
// system, as before), while the files' contents stay code page 932.
class ScopedAnsiPaths {
 public:
  ScopedAnsiPaths() : previous_(text::PathCodePage()) { text::SetPathCodePage(GetACP()); }
  ~ScopedAnsiPaths() { text::SetPathCodePage(previous_); }
  ScopedAnsiPaths(const ScopedAnsiPaths&) = delete;
  ScopedAnsiPaths& operator=(const ScopedAnsiPaths&) = delete;

 private:
  unsigned previous_;
};

void Customize(std::uint32_t window, const char* propIni, const char* unusedIni, const char* dirIni) noexcept {
  try {
    const ScopedAnsiPaths ansiPaths;
    win32::Win32Toolkit toolkit(OwnerOf(window));
    // Null names are empty names.
    store::FileNames files{propIni ? propIni : "", unusedIni ? unusedIni : "", dirIni ? dirIni : ""};
    dialog::TFrmCustom frm(toolkit, std::move(files), HostExeFolder());
    frm.ShowModal();
  } catch (...) {
    // The dialog is freed on the way out; nothing crosses into the host.
  }
}

}  // namespace velko::lib
