// The save of a set of files as one transaction, its journal and its
// recovery, and the folder lock that serialises loads and saves. Only the
// order of the steps lives here; the steps are in file_system.h.
//
// A save: lock the folder; complete a set left by a kill; write and flush a
// temporary file beside every target; write the journal (through a temporary
// file of its own, so that it appears whole or not at all) naming each
// temporary file and its target, and flush the folder; rename every temporary
// file over its target; flush; remove the journal. A kill before the journal
// is in place leaves the old files; after it, the next load or save finishes
// the renames. Nothing is ever rolled back, so the set is always old or new.
#include <map>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"

namespace velko::store {
namespace {

struct PendingRename {
  std::string from;
  std::string to;
};

constexpr const char* kJournalHeader = "velko save journal 1\n";
constexpr const char* kJournalEnd = "end\n";

// Each path as its length, a space, its bytes and a line end.
std::string JournalText(const std::vector<PendingRename>& renames) {
  std::string text = kJournalHeader;
  for (const PendingRename& r : renames)
    for (const std::string* p : {&r.from, &r.to}) text += std::to_string(p->size()) + ' ' + *p + '\n';
  return text + kJournalEnd;
}

// nullopt when the text is not a whole journal of this library.
std::optional<std::vector<PendingRename>> ParseJournal(const std::string& text) {
  const std::string header = kJournalHeader;
  if (text.compare(0, header.size(), header) != 0) return std::nullopt;
  std::size_t at = header.size();
  auto nextPath = [&](std::string& out) {
    std::size_t space = text.find(' ', at);
    if (space == std::string::npos || space == at || space - at > 6) return false;
    std::size_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if (space + 1 + length >= text.size() || text[space + 1 + length] != '\n') return false;
    out = text.substr(space + 1, length);
    at = space + 2 + length;
    return true;
  };
  std::vector<PendingRename> renames;
  while (text.compare(at, std::string::npos, kJournalEnd) != 0) {
    PendingRename r;
    if (!nextPath(r.from) || !nextPath(r.to)) return std::nullopt;
    renames.push_back(std::move(r));
  }
  return renames;
}

// Only the library's own temporary files, each renamed within its folder.
bool IsOwnRename(const PendingRename& r) {
  return fs::NameOf(r.from).rfind(fs::kTemporaryPrefix, 0) == 0 && fs::FolderOf(r.from) == fs::FolderOf(r.to);
}

void SyncFoldersOf(const std::vector<PendingRename>& renames) {
  std::vector<std::string> done;
  for (const PendingRename& r : renames) {
    const std::string folder = fs::FolderOf(r.to);
    bool seen = false;
    for (const std::string& d : done) seen = seen || d == folder;
    if (!seen) {
      fs::SyncFolder(folder);
      done.push_back(folder);
    }
  }
}

// Finishes the renames of a journal left in folder, then removes it.
void CompleteInterruptedSet(const std::string& folder) {
  const std::string journal = fs::InFolder(folder, fs::kJournalName);
  const std::optional<std::string> text = fs::ReadRegularFile(journal);
  if (!text) return;
  if (const auto renames = ParseJournal(*text)) {
    for (const PendingRename& r : *renames)
      if (IsOwnRename(r)) fs::RenameOver(r.from, r.to);  // false: renamed before the kill
    SyncFoldersOf(*renames);
  }
  fs::RemoveFile(journal);
  fs::SyncFolder(folder);
}

// The folders this process holds, with the depth of nesting.
struct HeldFolder {
  fs::FolderLock lock;
  int depth = 0;
};
std::map<std::string, HeldFolder>& HeldFolders() {
  static std::map<std::string, HeldFolder> held;
  return held;
}

struct FileRef {
  const std::string& path;
  std::string_view content;
};

[[noreturn]] void FailNothingSaved(const report::Failure& f, const std::string& path) {
  throw SaveFailure(std::string(f.what()) + "; nothing was saved", path);
}

void SaveSet(const std::vector<FileRef>& files) {
  if (files.empty()) return;
  ScopedSettingsLock lock(files.front().path);
  if (!lock.Exclusive())
    throw SaveFailure("cannot keep other programs out of the folder of \"" + files.front().path +
                          "\": this user may not make or write its lock file " + fs::kLockFileName +
                          "; nothing was saved",
                      "");
  std::vector<PendingRename> renames;
  std::string journalTemp;
  std::string failing;  // the file being prepared when a step fails
  try {
    std::vector<fs::SaveTarget> targets;
    for (const FileRef& f : files) {
      failing = f.path;
      targets.push_back(fs::ResolveSaveTarget(f.path));
      fs::RestoreInterruptedRewrite(targets.back().path);  // its record must not undo this save later
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      failing = files[i].path;
      std::optional<std::string> temp = fs::WriteTemporaryBeside(targets[i], files[i].content);
      if (!temp && files.size() == 1 && targets[i].exists) {
        fs::RewriteInPlace(targets[i].path, files[i].content);
        return;
      }
      if (!temp) throw report::Failure("cannot make a new file in the folder of \"" + files[i].path + "\"");
      renames.push_back({fs::Absolute(*temp), fs::Absolute(targets[i].path)});
    }
    failing.clear();
    if (renames.size() > 1) {
      const std::string folder = fs::FolderOf(files.front().path);
      const fs::SaveTarget journal = fs::ResolveSaveTarget(fs::InFolder(folder, fs::kJournalName));
      std::optional<std::string> temp = fs::WriteTemporaryBeside(journal, JournalText(renames));
      if (!temp) throw report::Failure("cannot make a new file in the folder of \"" + files.front().path + "\"");
      journalTemp = *temp;
      fs::RenameOver(journalTemp, journal.path);
      journalTemp.clear();
      fs::SyncFolder(folder);  // the journal is in place before the first rename
    }
  } catch (const report::Failure& f) {
    for (const PendingRename& r : renames) fs::RemoveFile(r.from);
    if (!journalTemp.empty()) fs::RemoveFile(journalTemp);
    FailNothingSaved(f, failing);
  }
  try {
    for (const PendingRename& r : renames) fs::RenameOver(r.from, r.to);
    SyncFoldersOf(renames);
    if (renames.size() > 1) {
      const std::string folder = fs::FolderOf(files.front().path);
      fs::RemoveFile(fs::InFolder(folder, fs::kJournalName));
      fs::SyncFolder(folder);
    }
  } catch (const report::Failure& f) {
    if (renames.size() == 1) {
      fs::RemoveFile(renames.front().from);
      FailNothingSaved(f, files.front().path);
    }
    // The journal stands: the set is finished now if it can be, else at the next load.
    try {
      CompleteInterruptedSet(fs::FolderOf(files.front().path));
    } catch (const report::Failure&) {
      throw report::Failure(std::string(f.what()) + "; the save is completed when the files are next read");
    }
  }
}

}  // namespace

ScopedSettingsLock::ScopedSettingsLock(const std::string& path) : folder_(fs::FolderOf(fs::Absolute(path))) {
  HeldFolder& held = HeldFolders()[folder_];
  if (held.depth++ > 0) return;
  try {
    held.lock = fs::LockFolder(folder_);
    CompleteInterruptedSet(folder_);
    // A journal still standing names temporaries that are the set's new contents.
    if (!IsExistingFile(fs::InFolder(folder_, fs::kJournalName)))
      for (const std::string& stale : fs::StaleTemporaries(folder_)) fs::RemoveFile(stale);
  } catch (...) {
    fs::UnlockFolder(held.lock);
    HeldFolders().erase(folder_);
    throw;
  }
}

bool ScopedSettingsLock::Exclusive() const {
  auto it = HeldFolders().find(folder_);
  return it != HeldFolders().end() && it->second.lock.exclusive;
}

ScopedSettingsLock::~ScopedSettingsLock() {
  auto it = HeldFolders().find(folder_);
  if (it == HeldFolders().end() || --it->second.depth > 0) return;
  fs::UnlockFolder(it->second.lock);
  HeldFolders().erase(it);
}

void SaveFilesTogether(const std::vector<FileToSave>& files) {
  std::vector<FileRef> refs;
  refs.reserve(files.size());
  for (const FileToSave& f : files) refs.push_back({f.path, f.content});
  SaveSet(refs);
}

void SaveWholeFile(const std::string& path, std::string_view content) { SaveSet({{path, content}}); }

}  // namespace velko::store
