#ifdef _WIN32
#include <windows.h>

#include "text/wide_win32.h"
#else
#include <unistd.h>

#include <cerrno>
#endif
#include <vector>

#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::store {

#ifdef _WIN32
// The current directory, "\" and the name. A directory code page 932 cannot
// name is left to the system: the path is then relative to it.
std::string FilePath(const std::string& name) {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring cwd(n, L'\0');
  n = n == 0 ? 0 : GetCurrentDirectoryW(n, cwd.data());
  if (n == 0 || n >= cwd.size()) return ".\\" + name;
  cwd.resize(n);
  if (cwd.back() == L'\\') cwd.pop_back();  // a drive's root, "C:\"
  std::optional<std::string> folder = text::WideToCp932(cwd);
  if (!folder) return ".\\" + name;
  return *folder + "\\" + name;
}
#else
std::string FilePath(const std::string& name) {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "./" + name;  // the current directory cannot be named: relative to it
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data()) + "/" + name;
}
#endif

bool FileExists(const std::string& name) { return IsExistingFile(FilePath(name)); }

std::string FileInFolder(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  return folder + "\\" + name;
#else
  return folder + "/" + name;
#endif
}

bool FileExistsIn(const std::string& folder, const std::string& name) {
  return IsExistingFile(FileInFolder(folder, name));
}

}  // namespace velko::store
