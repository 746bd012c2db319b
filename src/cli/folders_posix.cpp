/*
 * Creates, removes and tests folders and changes the current directory through POSIX calls.
 * CurrentFolder enters a folder for as long as it lives and returns through a descriptor opened
 * before the change, so the way back does not depend on the old folder's path.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/folders.h"
#include "cli/scratch_folder.h"
#include "report/error_report.h"

namespace velko::cli {

std::string NewPrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velko-settings-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw report::Failure("cannot create a temporary folder: " + std::string(std::strerror(errno)));
  return pattern;
}

void RemoveFolderTree(const std::string& path) noexcept {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

bool IsFolder(const std::string& path) noexcept {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void EnterFolder(const std::string& path) {
  if (chdir(path.c_str()) != 0) throw report::Failure("cannot enter \"" + path + "\": " + std::strerror(errno));
}

CurrentFolder::CurrentFolder(const std::string& path) : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0) throw report::Failure("cannot open the current folder: " + std::string(std::strerror(errno)));
  try {
    EnterFolder(path);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    close(previous_);
    throw;
  }
}

CurrentFolder::~CurrentFolder() {
  if (fchdir(previous_) != 0) {
    // the folder we came from is gone; nothing sensible is left to do
  }
  close(previous_);
}

}  // namespace velko::cli
