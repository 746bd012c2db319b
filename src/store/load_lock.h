#pragma once
// The start of every load: the folder lock, whose taking first completes a
// save a kill interrupted, so that what the load then looks at (which files
// are there, what they hold) is a whole set, never half of one.
#include <optional>
#include <string>
#include <vector>

#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::store {

// Takes the folder lock of path (and of setFiles) into lock: Loaded when it is held; InUse when
// another program held the folder past the lock's wait (nothing is shown: the
// caller asks); Failed when it could not be had otherwise (shown under where
// with the read caption).
LoadResult TakeLoadLock(std::optional<ScopedSettingsLock>& lock, const std::string& path, const char* where,
                        const std::vector<std::string>& setFiles = {});

}  // namespace velko::store
