#include <unistd.h>

#include <cerrno>
#include <vector>

#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::store {

std::string FilePath(const std::string& name) {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "./" + name;  // the current directory cannot be named: relative to it
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data()) + "/" + name;
}

bool FileExists(const std::string& name) { return IsExistingFile(FilePath(name)); }

}  // namespace velko::store
