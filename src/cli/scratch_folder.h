#pragma once
// A private temporary folder holding copies of the settings files, in which
// the store's own routines can run without touching the real files: the
// dry runs and the read-only commands work on such copies.
#include <optional>
#include <string>
#include <vector>

namespace velko::cli {

class ScratchFolder {
 public:
  // Creates the folder (NewPrivateFolder) and copies each named file of the current
  // directory that exists into it, through the store's save. Throws
  // report::Failure when a file cannot be read or copied, or a name is not a
  // bare file name.
  explicit ScratchFolder(const std::vector<std::string>& names);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The bytes the copy holds now; nullopt when there is no such copy.
  std::optional<std::string> Bytes(const std::string& name) const;

 private:
  // The copy's path; throws report::Failure for a name that is not a bare
  // file name (IsPlainName).
  std::string PathOf(const std::string& name) const;

  std::string path_;
};

// Makes a folder the current directory for one scope (the store's paths
// start at the current directory) and goes back at its end
// (folders_posix.cpp, folders_win32.cpp).
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
#ifdef _WIN32
  std::wstring previous_;  // the folder to go back to
#else
  int previous_;  // a descriptor of the folder to go back to
#endif
};

}  // namespace velko::cli
