#include "cli/scratch_folder.h"

#include "cli/folders.h"
#include "cli/options.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::cli {

ScratchFolder::ScratchFolder(const std::vector<std::string>& names) : path_(NewPrivateFolder()) {
  try {
    for (const std::string& name : names) {
      const std::string copy = PathOf(name);  // before any read: a name that leads out is refused
      if (std::optional<std::string> bytes = store::ReadWholeFile(store::FilePath(name))) store::SaveWholeFile(copy, *bytes);
    }
  } catch (...) {
    RemoveFolderTree(path_);
    throw;
  }
}

ScratchFolder::~ScratchFolder() { RemoveFolderTree(path_); }

std::optional<std::string> ScratchFolder::Bytes(const std::string& name) const { return store::ReadWholeFile(PathOf(name)); }

// Only a bare name stays inside the folder.
std::string ScratchFolder::PathOf(const std::string& name) const {
  if (!IsPlainName(name)) throw report::Failure("\"" + name + "\" is not a file name");
  return path_ + "/" + name;
}

}  // namespace velko::cli
