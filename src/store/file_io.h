#pragma once
// File access of the store: whole-file reads and the atomic save. Failures
// are report::Failure exceptions naming the path and the system's reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ini_document.h"

namespace velko::store {

// The whole content of the file; nullopt when there is no such file.
// Throws Failure when the file exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's content. Atomic where the folder allows: a temporary
// file in the same folder, every write and the close checked, flushed to disk,
// renamed over the target. A symlink stays a symlink (its final target gets
// the content); an existing file keeps its permissions (and, for root, its
// owner). A file the user may not write (no write access, or no write bit at
// all) is not replaced: Failure. Where no temporary file can be made but the
// file itself is writable, it is rewritten in place. A failed write throws
// Failure and, with the temporary file, leaves the old file whole.
void SaveWholeFile(const std::string& path, std::string_view content);

// One file of a set saved together.
struct FileToSave {
  std::string path;
  std::string content;
};

// Saves the files of one change as a set: either every file gets its new
// content or none does.
void SaveFilesTogether(const std::vector<FileToSave>& files);

// True when path names an existing file that is not a folder.
bool IsExistingFile(const std::string& path);
// Creates an empty file; false when it cannot be created.
bool CreateEmptyFile(const std::string& path);

// A document from the file (a missing file loads as an empty document).
IniDocument LoadIniFile(const std::string& path);
// Saves the document's lines view, each line followed by CR LF, no BOM.
void SaveIniFile(const IniDocument& doc, const std::string& path);

}  // namespace velko::store
