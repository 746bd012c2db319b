#pragma once
// The few folder steps the program makes itself, one implementation per
// platform (folders_posix.cpp, folders_win32.cpp). Paths are code page 932,
// as the store's are. Failures throw report::Failure with the system's reason.
#include <string>

namespace velko::cli {

// A new empty folder that only this user can enter (mode 0700; on Windows an
// access list of the owner alone), in the temporary folder ($TMPDIR or /tmp;
// on Windows the user's).
std::string NewPrivateFolder();

// Removes the folder and everything in it, as far as it can (never throws).
void RemoveFolderTree(const std::string& path) noexcept;

// True when path names a folder (a link to one too); false for anything
// else, and when it cannot be asked.
bool IsFolder(const std::string& path) noexcept;

// Makes path the current directory: "cannot enter "path": reason".
void EnterFolder(const std::string& path);

}  // namespace velko::cli
