// The save of a set of files as one transaction, its journal and its
// recovery, and the folder lock that serialises loads and saves. Only the
// order of the steps lives here; the steps are in file_system.h, the
// journal's text and the checks of what it asks for in save_journal.h.
//
// A save: lock the folder; complete a set left by a kill; write and flush a
// temporary file beside every target; write the journal (through a temporary
// file of its own, so that it appears whole or not at all) naming each
// temporary file and its target, and flush the folder; rename every temporary
// file over its target; flush; remove the journal. A kill before the journal
// is in place leaves the old files; after it, the next load or save finishes
// the renames. Nothing is ever rolled back, so the set is always old or new.
// A journal is trusted with nothing but the renames of the library's own
// temporary files over the settings files the caller works with; anything
// else in the journal's place is set aside, never followed.
#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "report/error_report.h"
#include "report/message_box.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/save_journal.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// Where a journal that is not followed is put; nothing reads it again.
constexpr const char* kSetAsideName = ".velko_journal_refused";

// The paths of the settings files a recovery may rename onto.
struct DeclaredFiles {
  bool declared = false;
  std::vector<std::string> names;
  InterruptedSaves mode = InterruptedSaves::Complete;
};
DeclaredFiles& Declared() {
  static DeclaredFiles declared;
  return declared;
}

std::vector<std::string> SetFiles(const std::string& path, const std::vector<std::string>& more) {
  std::vector<std::string> set{fs::Absolute(path)};
  for (const std::string& p : more) set.push_back(fs::Absolute(p));
  if (Declared().declared)
    for (const std::string& name : Declared().names)
      if (!name.empty()) set.push_back(fs::Absolute(name));
  return set;
}

// The boxes of the recovery shown in this dialog call or command (each once).
std::set<std::string>& Shown() {
  static std::set<std::string> shown;
  return shown;
}
void ShowOnce(const std::string& text) {
  if (Shown().insert(text).second)
    report::ShowMessageBox(text, texts::kCaptionRead, report::Buttons::Ok, report::Icon::Warning, 0);
}

// Puts the journals out of the way of every later load (when the user may
// write), and says so.
void SetAside(const std::vector<std::string>& journals, const std::string& why, bool mayWrite, bool report) {
  for (const std::string& journal : journals) {
    const std::string aside = fs::InFolder(fs::FolderOf(journal), kSetAsideName);
    std::string fate = "it was left in place";
    if (mayWrite) {
      try {
        fs::RenameOver(journal, aside);
        fate = "it was set aside as \"" + aside + "\"";
      } catch (const report::Failure&) {
        if (fs::RemoveFile(journal)) fate = "it was removed";
      }
    }
    if (report)
      ShowOnce("\"" + journal + "\": the record of an interrupted save was not followed (" + why +
               "); nothing it names was renamed, and " + fate + ".");
  }
}

// What the recovery of a folder left: the set files still to be renamed
// into place (read past), each with its temporary file.
struct Recovery {
  bool waiting = false;
  std::map<std::string, std::string> readPast;
};

// Completes the set a kill interrupted in folder, or reads past it where it
// cannot. A journal that is not a whole journal of this library, or asks for
// any other rename, is set aside with a box and nothing of it is followed.
Recovery RecoverInterruptedSet(const std::string& folder, const std::vector<std::string>& set, bool mayWrite,
                               bool report) {
  std::vector<std::string> journals{fs::InFolder(folder, fs::kJournalName)};
  std::vector<CheckedRename> renames;
  try {
    std::optional<Journal> first = ReadJournal(folder);
    if (!first) return {};
    std::vector<std::pair<std::string, Journal>> all{{folder, *first}};
    if (first->folders > 1) {
      std::set<std::string> others;
      for (const std::string& p : set)
        if (fs::FolderOf(p) != folder) others.insert(fs::FolderOf(p));
      for (const std::string& other : others) {
        std::optional<Journal> j;
        try {
          j = ReadJournal(other);
        } catch (const Refusal&) {
        }
        if (!j || j->set != first->set) continue;
        all.emplace_back(other, *j);
        journals.push_back(fs::InFolder(other, fs::kJournalName));
      }
      if (static_cast<int>(all.size()) != first->folders)
        throw Refusal{"it is one of " + std::to_string(first->folders) + " records of a save of files in several "
                      "folders, of which " + std::to_string(all.size()) + " are found"};
    }
    for (const auto& [where, j] : all)
      for (CheckedRename& r : CheckRenames(where, j, set)) renames.push_back(std::move(r));
  } catch (const Refusal& r) {
    SetAside(journals, r.why, mayWrite, report);
    return {};
  }
  if (!mayWrite && renames.empty()) return {};  // done but for the journal's removal
  std::string failure;
  std::size_t done = 0;
  const bool own = std::all_of(renames.begin(), renames.end(), [](const CheckedRename& r) { return r.ownSource; });
  if (mayWrite && own) {
    try {
      for (; done < renames.size(); ++done) fs::RenameOver(renames[done].source, renames[done].target);
    } catch (const report::Failure& f) {
      failure = f.what();
    }
  }
  if (done == renames.size()) {
    std::set<std::string> folders;
    for (const CheckedRename& r : renames) folders.insert(fs::FolderOf(r.target));
    for (const std::string& f : folders) fs::SyncFolder(f);
    for (const std::string& journal : journals) fs::RemoveFile(journal);
    for (const std::string& journal : journals) fs::SyncFolder(fs::FolderOf(journal));
    return {};
  }
  Recovery waiting{true, {}};
  for (std::size_t i = done; i < renames.size(); ++i) waiting.readPast[renames[i].setFile] = renames[i].source;
  if (report)
    ShowOnce("\"" + journals.front() + "\": a save of the settings was interrupted before all its files were in "
             "place; it waits to be completed by the next load of a user who may write the folder" +
             (failure.empty() ? std::string() : " (" + failure + ")") +
             ". Until then the files are read as that save left them.");
  return waiting;
}

// The folders this process holds (by fs::FolderKey: two spellings of one
// folder are one lock), with the depth of nesting.
struct HeldFolder {
  fs::FolderLock lock;
  int depth = 0;
  bool waiting = false;  // an interrupted set that could not be completed stands
};
std::map<std::string, HeldFolder>& HeldFolders() {
  static std::map<std::string, HeldFolder> held;
  return held;
}

// Set files read past while a lock holds their interrupted set: the
// temporary file to read, and the folder (its key) whose lock found it.
struct ReadPastFile {
  std::string temporary;
  std::string folder;
};
std::map<std::string, ReadPastFile>& ReadPast() {
  static std::map<std::string, ReadPastFile> files;
  return files;
}

void HoldRecovery(const std::string& folder, const Recovery& r) {
  const std::string key = fs::FolderKey(folder);
  HeldFolders()[key].waiting = r.waiting;
  for (const auto& [file, temporary] : r.readPast) ReadPast()[file] = {temporary, key};
}

struct FileRef {
  const std::string& path;
  std::string_view content;
};

[[noreturn]] void FailNothingSaved(const report::Failure& f, const std::string& path) {
  throw SaveFailure(std::string(f.what()) + "; nothing was saved", path);
}

std::string NewSetId() {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  for (char& c : id) c = kHex[rng() % 16];
  return id;
}

// The suffix of ScopedBackups, and the files it has kept a backup of.
struct Backups {
  std::optional<std::string> suffix;
  std::set<std::string> kept;
};

Backups& ActiveBackups() {
  static Backups backups;
  return backups;
}

void SaveSet(const std::vector<FileRef>& files);

// The backups of the files as a set of their own, then the files' set, both
// under one hold of the folder's lock: new files always have their backups.
// Apart, so that the files' journal names the settings files alone and any
// reader (the dialog too, which knows no backups) completes it after a kill.
void SaveSetWithBackups(const std::vector<FileRef>& files) {
  Backups& b = ActiveBackups();
  const std::string suffix = *b.suffix;
  std::vector<std::string> paths;
  for (const FileRef& f : files) paths.push_back(fs::Absolute(f.path));
  ScopedSettingsLock lock(files.front().path, paths);
  std::vector<std::string> names, old, keptNow;
  names.reserve(files.size());
  old.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (b.kept.count(paths[i])) continue;  // saved before in this scope: its backup holds the older content
    std::optional<std::string> bytes = fs::ReadRegularFile(lock.PathToRead(files[i].path));
    keptNow.push_back(paths[i]);
    if (!bytes) continue;
    names.push_back(files[i].path + suffix);
    old.push_back(std::move(*bytes));
  }
  std::vector<FileRef> backups;
  for (std::size_t i = 0; i < names.size(); ++i) backups.push_back({names[i], old[i]});
  b.suffix.reset();  // neither set saves backups of its own
  try {
    SaveSet(backups);
    SaveSet(files);
  } catch (...) {
    b.suffix = suffix;
    throw;
  }
  b.suffix = suffix;
  b.kept.insert(keptNow.begin(), keptNow.end());
}

void SaveSet(const std::vector<FileRef>& files) {
  if (files.empty()) return;
  if (ActiveBackups().suffix) return SaveSetWithBackups(files);
  std::vector<std::string> paths;
  for (const FileRef& f : files) paths.push_back(fs::Absolute(f.path));
  ScopedSettingsLock lock(files.front().path, paths);
  if (!lock.Exclusive())
    throw SaveFailure("cannot keep other programs out of the folder of \"" + files.front().path +
                          "\": this user may not make or write its lock file " + fs::kLockFileName +
                          "; nothing was saved",
                      "");
  const std::string folder = fs::FolderOf(paths.front());
  bool waiting = false;
  for (const std::string& p : paths) waiting = waiting || HeldFolders()[fs::FolderKey(fs::FolderOf(p))].waiting || ReadPast().count(p) > 0;
  if (waiting)
    FailNothingSaved(report::Failure("an interrupted save of the folder of \"" + files.front().path +
                                     "\" waits to be completed"),
                     "");
  std::vector<PendingRename> renames;
  // The journals by folder, in the order of the files.
  std::vector<std::pair<std::string, Journal>> journals;
  std::vector<std::string> journalsWritten;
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
      renames.push_back({*temp, targets[i].path});
      const std::string named = fs::FolderOf(paths[i]);
      auto j = std::find_if(journals.begin(), journals.end(), [&](const auto& e) { return e.first == named; });
      if (j == journals.end()) {
        journals.emplace_back(named, Journal{});
        j = journals.end() - 1;
      }
      j->second.renames.push_back({fs::NameOf(*temp), fs::NameOf(paths[i])});
    }
    failing.clear();
    if (renames.size() > 1) {
      const std::string set = NewSetId() + ' ' + std::to_string(journals.size());
      for (auto& [where, j] : journals) {
        j.set = set;
        const fs::SaveTarget journal = fs::ResolveSaveTarget(fs::InFolder(where, fs::kJournalName));
        std::optional<std::string> temp = fs::WriteTemporaryBeside(journal, JournalText(j));
        if (!temp) throw report::Failure("cannot make a new file in the folder \"" + where + "\"");
        journalTemp = *temp;
        fs::RenameOver(journalTemp, journal.path);
        journalTemp.clear();
        journalsWritten.push_back(journal.path);
        fs::SyncFolder(where);  // the journal is in place before the first rename
      }
    }
  } catch (const report::Failure& f) {
    for (const PendingRename& r : renames) fs::RemoveFile(r.from);
    if (!journalTemp.empty()) fs::RemoveFile(journalTemp);
    for (const std::string& j : journalsWritten) fs::RemoveFile(j);
    FailNothingSaved(f, failing);
  }
  try {
    for (const PendingRename& r : renames) fs::RenameOver(r.from, r.to);
    std::set<std::string> folders;
    for (const PendingRename& r : renames) folders.insert(fs::FolderOf(r.to));
    for (const std::string& f : folders) fs::SyncFolder(f);
    for (const std::string& j : journalsWritten) fs::RemoveFile(j);
    for (const std::string& j : journalsWritten) fs::SyncFolder(fs::FolderOf(j));
  } catch (const report::Failure& f) {
    if (renames.size() == 1) {
      fs::RemoveFile(renames.front().from);
      FailNothingSaved(f, files.front().path);
    }
    // The journals stand: the set is finished now if it can be, else at the next load.
    const Recovery left = RecoverInterruptedSet(folder, SetFiles(files.front().path, paths), true, false);
    HoldRecovery(folder, left);
    if (left.waiting)
      throw report::Failure(std::string(f.what()) + "; the save is completed when the files are next read");
  }
}

}  // namespace

ScopedSettingsFiles::ScopedSettingsFiles(std::vector<std::string> names, InterruptedSaves mode)
    : previousNames_(std::move(Declared().names)),
      previousMode_(Declared().mode),
      previousDeclared_(Declared().declared) {
  if (!previousDeclared_) Shown().clear();  // a new dialog call or command
  Declared() = DeclaredFiles{true, std::move(names), mode};
}

ScopedSettingsFiles::~ScopedSettingsFiles() {
  Declared() = DeclaredFiles{previousDeclared_, std::move(previousNames_), previousMode_};
}

// Every folder of the set, each once, in the order of their keys: two
// processes that lock the same folders take them in the same order, so that
// neither waits for the other while holding what the other waits for.
ScopedSettingsLock::ScopedSettingsLock(const std::string& path, const std::vector<std::string>& setFiles) {
  std::map<std::string, std::string> folders;  // by key
  for (const std::string& p : setFiles) {
    const std::string folder = fs::FolderOf(fs::Absolute(p));
    folders.emplace(fs::FolderKey(folder), folder);
  }
  const std::string folder = fs::FolderOf(fs::Absolute(path));
  folders[fs::FolderKey(folder)] = folder;  // the file's own spelling names the lock
  try {
    for (const auto& [key, folder] : folders) {
      HeldFolder& held = HeldFolders()[key];
      folders_.push_back(key);
      if (held.depth++ > 0) continue;
      try {
        held.lock = fs::LockFolder(folder);
        const bool mayWrite = Declared().mode == InterruptedSaves::Complete;
        const Recovery left = RecoverInterruptedSet(folder, SetFiles(path, setFiles), mayWrite, true);
        HoldRecovery(folder, left);
        // The temporary files of a set read past, or named by a journal still
        // standing, are the set's content still.
        if (!left.waiting && mayWrite && !IsExistingFile(fs::InFolder(folder, fs::kJournalName)))
          for (const std::string& stale : fs::StaleTemporaries(folder)) fs::RemoveFile(stale);
      } catch (...) {
        fs::UnlockFolder(held.lock);
        HeldFolders().erase(key);
        folders_.pop_back();
        throw;
      }
    }
  } catch (...) {
    Release();
    throw;
  }
}

bool ScopedSettingsLock::Exclusive() const {
  return std::all_of(folders_.begin(), folders_.end(), [](const std::string& folder) {
    auto it = HeldFolders().find(folder);
    return it != HeldFolders().end() && it->second.lock.exclusive;
  });
}

ScopedSettingsLock::~ScopedSettingsLock() { Release(); }

void ScopedSettingsLock::Release() {
  for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
    auto it = HeldFolders().find(*folder);
    if (it == HeldFolders().end() || --it->second.depth > 0) continue;
    for (auto file = ReadPast().begin(); file != ReadPast().end();)
      file = file->second.folder == *folder ? ReadPast().erase(file) : std::next(file);
    fs::UnlockFolder(it->second.lock);
    HeldFolders().erase(it);
  }
  folders_.clear();
}

std::string ScopedSettingsLock::PathToRead(const std::string& path) const {
  auto it = ReadPast().find(fs::Absolute(path));
  return it == ReadPast().end() ? path : it->second.temporary;
}

ScopedBackups::ScopedBackups(std::string suffix) { ActiveBackups() = Backups{std::move(suffix), {}}; }

ScopedBackups::~ScopedBackups() { ActiveBackups() = Backups{}; }

void SaveFilesTogether(const std::vector<FileToSave>& files) {
  std::vector<FileRef> refs;
  refs.reserve(files.size());
  for (const FileToSave& f : files) refs.push_back({f.path, f.content});
  SaveSet(refs);
}

void SaveWholeFile(const std::string& path, std::string_view content) { SaveSet({{path, content}}); }

}  // namespace velko::store
