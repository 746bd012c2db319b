#pragma once
// A fresh temporary folder made the current directory for the life of the
// object (the store's paths come from the current directory); afterwards the
// previous directory is current again and the folder is removed.
#include <filesystem>
#include <string>

namespace velko::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a name inside the folder.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace velko::testing
