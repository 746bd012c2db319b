/*
 * Copies the named files into a new private folder, reads the copies back by name, and removes the
 * folder with the object.
 */
#include "cli/scratch_folder.h"

#include "cli/folders.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::cli {

ScratchFolder::ScratchFolder(const std::vector<std::string>& names) : path_(NewPrivateFolder()) {
  try {
    for (const std::string& name : names) {
      // A file that yields no bytes object is skipped, so Bytes later finds no copy either.
      if (std::optional<std::string> bytes = store::ReadWholeFile(store::FilePath(name)))
        store::SaveWholeFile(path_ + "/" + name, *bytes);
    }
  } catch (...) {
    // The destructor will not run after a throw here.
    RemoveFolderTree(path_);
    throw;
  }
}

ScratchFolder::~ScratchFolder() { RemoveFolderTree(path_); }

std::optional<std::string> ScratchFolder::Bytes(const std::string& name) const {
  return store::ReadWholeFile(path_ + "/" + name);
}

}  // namespace velko::cli
