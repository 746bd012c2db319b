#pragma once
// A settings name that leads to a file that is not a settings file at all
// (text without a single section header: a user's notes, a script, a link
// to a system file) is reported and left as it is: never migrated, never
// saved.
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"
#include "store/tables.h"

namespace velko::store {

// True when the file of name (as the host passed it) exists and its text is
// foreign (IsForeignText). A file that cannot be read is not called foreign:
// its reader reports that.
bool IsForeignFile(const std::string& name);
bool IsForeignPropFile(const FileNames& files);

// The box that says so, under the routine's where-text and caption.
void ReportForeignFile(const std::string& name, const char* where, const std::string& caption);
void ReportForeignPropFile(const FileNames& files, const char* where, const std::string& caption);

// Reports the first of names whose file is foreign; true when there was one
// (the routine then neither reads nor writes any of them).
bool RefuseForeignFiles(const std::vector<std::string>& names, const char* where, const std::string& caption);

// The property pair as documents, read for a save under the caller's lock.
struct PropPairToSave {
  std::string propPath;
  std::string unusedPath;
  IniDocument prop;
  IniDocument unused;
};
// nullopt when a name of the pair leads to a file that is not a settings
// file (reported under the property writer's where-text).
std::optional<PropPairToSave> LoadPropPairToSave(const FileNames& files);

}  // namespace velko::store
