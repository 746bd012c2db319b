#pragma once
// A property file that is not a settings file at all (text without a single
// section header) is reported and left as it is: never migrated, never saved.
#include <string>

#include "store/tables.h"

namespace velko::store {

// True when the property file exists and its text is foreign (IsForeignText).
bool IsForeignPropFile(const FileNames& files);
// The box that says so, under the routine's where-text and caption.
void ReportForeignPropFile(const FileNames& files, const char* where, const std::string& caption);

}  // namespace velko::store
