#include "store/load_lock.h"

#include "report/error_report.h"
#include "store/store_texts.h"

namespace velko::store {

// The wait running out is told apart by its type: the caller may ask to retry.
LoadResult TakeLoadLock(std::optional<ScopedSettingsLock>& lock, const std::string& path, const char* where) {
  try {
    lock.emplace(path);
    return LoadResult::Loaded;
  } catch (const FolderInUse&) {
    return LoadResult::InUse;
  } catch (...) {
    report::ShowError(where, "", texts::kCaptionRead);
  }
  return LoadResult::Failed;
}

}  // namespace velko::store
