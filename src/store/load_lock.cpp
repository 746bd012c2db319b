#include "store/load_lock.h"

#include "report/error_report.h"
#include "store/file_system.h"
#include "store/store_texts.h"

namespace velko::store {

// The wait running out is told apart by its type: the caller may ask to retry.
// A file whose folder is not there could be neither locked nor saved: the
// side is refused at its load, so that nothing of it is written later.
LoadResult TakeLoadLock(std::optional<ScopedSettingsLock>& lock, const std::string& path, const char* where,
                        const std::vector<std::string>& setFiles) {
  std::vector<std::string> paths{path};
  paths.insert(paths.end(), setFiles.begin(), setFiles.end());
  try {
    for (const std::string& p : paths)
      if (fs::IsMissingFolder(fs::FolderOf(p))) {
        report::ShowError(where, "\"" + p + "\": " + texts::kMsgFolderNotThere.sjis(), texts::kCaptionRead);
        return LoadResult::Failed;
      }
    lock.emplace(path, setFiles);
    return LoadResult::Loaded;
  } catch (const FolderInUse&) {
    return LoadResult::InUse;
  } catch (...) {
    report::ShowError(where, "", texts::kCaptionRead);
  }
  return LoadResult::Failed;
}

}  // namespace velko::store
