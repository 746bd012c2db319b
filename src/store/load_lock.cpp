#include "store/load_lock.h"

#include <string_view>

#include "report/error_report.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// The lock's failure when the wait ran out says so in these words, on every
// platform; any other failure (a journal that cannot be completed, a folder
// that cannot be locked at all) is not a matter of waiting.
bool IsHeldByAnother(const report::Failure& f) {
  return std::string_view(f.what()).find("in use by another program") != std::string_view::npos;
}

}  // namespace

LoadResult TakeLoadLock(std::optional<ScopedSettingsLock>& lock, const std::string& path, const char* where) {
  try {
    lock.emplace(path);
    return LoadResult::Loaded;
  } catch (const report::Failure& f) {
    if (IsHeldByAnother(f)) return LoadResult::InUse;
    report::ShowError(where, "", texts::kCaptionRead);
  } catch (...) {
    report::ShowError(where, "", texts::kCaptionRead);
  }
  return LoadResult::Failed;
}

}  // namespace velko::store
