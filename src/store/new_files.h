#pragma once
// The save of a set in which some files are new: a file that was missing and
// cannot be made is named in the file-creation warning.
#include <vector>

#include "store/file_io.h"

namespace velko::store {

// Saves the set. When the save stops at a file that was missing and is
// missing still, that file could not be created: the file-creation warning
// names it and the result is false. Other failures pass on.
bool SaveNewOrOld(const std::vector<FileToSave>& set, const std::vector<bool>& wasMissing);

}  // namespace velko::store
