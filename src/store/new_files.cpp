/*
 * Runs the joint save and, on a SaveFailure, looks up the failed path in the set to tell a file
 * that could not be created from other failures, which are rethrown.
 */
#include "store/new_files.h"

#include "report/message_box.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

void ShowCreationWarning(const std::string& path) {
  report::ShowMessageBox("\"" + path + "\" " + texts::kMsgCannotCreateFile.sjis(), texts::kCaptionFileCreation,
                         report::Buttons::Ok, report::Icon::Warning, 0);
}

}  // namespace

bool SaveNewOrOld(const std::vector<FileToSave>& set, const std::vector<bool>& wasMissing) {
  try {
    SaveFilesTogether(set);
    return true;
  } catch (const SaveFailure& f) {
    std::size_t failed = 0;
    while (failed < set.size() && set[failed].path != f.path()) ++failed;
    // wasMissing runs parallel to set, so the range test must come first: a path not found in the
    // set has no entry there.
    if (failed == set.size() || !wasMissing[failed] || IsExistingFile(set[failed].path)) throw;
    ShowCreationWarning(set[failed].path);
    return false;
  }
}

}  // namespace velko::store
