#pragma once
// A settings name that leads to a file that is not a settings file at all
// (text without a single section header: a user's notes, a script, a link
// to a system file) is reported and left as it is: never migrated, never
// saved.
#include <string>
#include <vector>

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

}  // namespace velko::store
