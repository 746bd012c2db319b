#include "store/file_io.h"
#include "store/file_system.h"
#include "store/settings_store.h"

namespace velko::store {

std::string CurrentFolder() { return fs::CurrentFolder(); }

std::string FilePath(const std::string& name) { return FileInFolder(CurrentFolder(), name); }

bool FileExists(const std::string& name) { return IsExistingFile(FilePath(name)); }

// A name the host gives from the root is its file already: joined to the
// folder it would name nothing.
std::string FileInFolder(const std::string& folder, const std::string& name) {
  if (fs::IsAbsoluteName(name)) return name;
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
