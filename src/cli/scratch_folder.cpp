#include "cli/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::cli {

ScratchFolder::ScratchFolder(const std::vector<std::string>& names) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velko-settings-XXXXXX";
  if (!mkdtemp(pattern.data())) throw report::Failure("cannot create a temporary folder: " + std::string(std::strerror(errno)));
  path_ = pattern;
  try {
    for (const std::string& name : names) {
      if (std::optional<std::string> bytes = store::ReadWholeFile(store::FilePath(name)))
        store::SaveWholeFile(path_ + "/" + name, *bytes);
    }
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    throw;
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::optional<std::string> ScratchFolder::Bytes(const std::string& name) const {
  return store::ReadWholeFile(path_ + "/" + name);
}

CurrentFolder::CurrentFolder(const std::string& path) : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0) throw report::Failure("cannot open the current folder: " + std::string(std::strerror(errno)));
  if (chdir(path.c_str()) != 0) {
    const int err = errno;
    close(previous_);
    throw report::Failure("cannot enter \"" + path + "\": " + std::strerror(err));
  }
}

CurrentFolder::~CurrentFolder() {
  if (fchdir(previous_) != 0) {
    // the folder we came from is gone; nothing sensible is left to do
  }
  close(previous_);
}

}  // namespace velko::cli
