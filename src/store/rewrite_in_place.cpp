// The rewrite in place of a settings file and the undo of one a kill
// interrupted: the order of the steps, the same on every platform. The steps
// themselves are the platform's (file_system_posix.cpp, file_system_win32.cpp).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/error_report.h"
#include "store/file_system.h"
#include "store/undo_record.h"

namespace velko::store::fs {
namespace {

// Writes and flushes the undo record of the rewrite of file from old to
// content beside it or, where the folder takes no new file, in the state
// folder; its path. Throws when neither takes it.
std::string WriteUndoRecord(const std::string& file, std::string_view old, std::string_view content) {
  const std::string text = undo::Text(file, old, content);
  std::string reason = "no state folder";
  for (int place = 0; place < 2; ++place) {
    const std::optional<std::string> folder = place == 0 ? std::optional(FolderOf(file)) : StateFolder(true);
    if (!folder) continue;
    const std::string path = InFolder(*folder, undo::FileName(file));
    try {
      if (!WriteNewFileExclusively(path, text, reason)) continue;
    } catch (const report::Failure& f) {
      reason = f.what();
      continue;
    }
    SyncFolder(*folder);
    return path;
  }
  throw report::Failure("cannot keep the old bytes of \"" + file + "\" for the time of rewriting it: " + reason);
}

}  // namespace

void RewriteInPlace(const std::string& path, std::string_view content) {
  RestoreInterruptedRewrite(path);  // the old bytes kept are then whole ones
  InPlaceFile file(path);
  const std::string old = file.ReadOldBytes();
  const std::string record = WriteUndoRecord(FileBehind(path), old, content);
  try {
    file.ReserveSpaceFor(content.size());
  } catch (...) {
    DiscardFile(record);
    throw;
  }
  try {
    file.WriteFromStart(content);
    file.SetLength(content.size());
    file.FlushToDisk();
  } catch (...) {
    // The old bytes fit the space they had: put them back. The record stays
    // unless they are back for sure, for the next load to finish the undo.
    bool restored = true;
    try {
      file.WriteFromStart(old);
    } catch (...) {
      restored = false;
    }
    if (!file.GiveBackOldLength()) restored = false;
    if (restored) DiscardFile(record);
    throw;
  }
  // The new bytes are on the disk. A record that stays names them as its new
  // bytes, so that the next load removes it and keeps them.
  RemoveFile(record);
  file.Close();
}

void RestoreInterruptedRewrite(const std::string& path) {
  const std::string file = FileBehind(path);
  std::vector<std::string> places{FolderOf(file)};
  if (std::optional<std::string> state = StateFolder(false)) places.push_back(*state);
  for (const std::string& place : places) {
    const std::string recordPath = InFolder(place, undo::FileName(file));
    const std::optional<std::string> text = ReadOwnRecordFile(recordPath);
    if (!text) continue;
    const std::optional<undo::Record> record = undo::Parse(*text);
    if (record && record->path != file) continue;  // another file's, whose path has the same hash
    // A torn record was being written when the process ended: the file was not touched yet.
    if (record) PutBackOldBytes(file, *record);
    RemoveUndoRecordFile(recordPath);
    SyncFolder(place);
  }
}

}  // namespace velko::store::fs
