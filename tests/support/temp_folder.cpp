/*
 * Creates a unique folder, makes it current and undoes both on destruction.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>

namespace velko::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velko-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  // Errors go into ec because a destructor must not throw.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // a test may have taken the owner's rights away
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace velko::testing
