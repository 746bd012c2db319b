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
// A journal is trusted with nothing but the renames of the library's own
// temporary files over the settings files the caller works with; anything
// else in the journal's place is set aside, never followed.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "report/error_report.h"
#include "report/message_box.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/store_texts.h"

namespace velko::store {
namespace {

// The journal names each rename by two bare names: the temporary file, which
// lies beside the final target of the settings file, and the settings file's
// name in the journal's folder. A set saved in several folders has a journal
// in each, all with the same set line; they count only all together.
constexpr const char* kJournalHeader = "velko save journal 2\n";
// The version before named absolute paths and had no set line.
constexpr const char* kOldJournalHeader = "velko save journal 1\n";
constexpr const char* kJournalEnd = "end\n";
// Where a journal that is not followed is put; nothing reads it again.
constexpr const char* kSetAsideName = ".velko_journal_refused";
// A journal names a few files: a larger one is none.
constexpr std::size_t kMaxJournalSize = 64 << 10;

// One rename of a save, as paths.
struct PendingRename {
  std::string from;
  std::string to;
};

struct Journal {
  std::string set;  // "<id> <folders>"
  int folders = 1;
  std::vector<PendingRename> renames;  // bare names
};

// Why a journal is not followed.
struct Refusal {
  std::string why;
};

std::string LengthAndBytes(const std::string& s) { return std::to_string(s.size()) + ' ' + s + '\n'; }

std::string JournalText(const Journal& j) {
  std::string text = std::string(kJournalHeader) + "set " + j.set + '\n';
  for (const PendingRename& r : j.renames) text += LengthAndBytes(r.from) + LengthAndBytes(r.to);
  return text + kJournalEnd;
}

bool IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && fs::NameOf(name) == name && fs::FolderOf(name) == ".";
}

// Exactly the names WriteTemporaryBeside gives.
bool IsTemporaryName(const std::string& name) {
  const std::string prefix = fs::kTemporaryPrefix;
  if (name.size() != prefix.size() + fs::kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// The journal in folder from its text. An old journal's paths count only
// where both lie in the journal's own folder.
Journal ParseJournal(const std::string& text, const std::string& folder) {
  const Refusal notOurs{"it is not a journal of this library"};
  const bool old = text.compare(0, std::strlen(kOldJournalHeader), kOldJournalHeader) == 0;
  if (!old && text.compare(0, std::strlen(kJournalHeader), kJournalHeader) != 0) throw notOurs;
  std::size_t at = std::strlen(old ? kOldJournalHeader : kJournalHeader);
  Journal j;
  if (!old) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos || text.compare(at, 4, "set ") != 0) throw notOurs;
    j.set = text.substr(at + 4, end - at - 4);
    const std::size_t space = j.set.find(' ');
    if (space == std::string::npos || space == 0 || j.set.size() - space - 1 != 1 || j.set.back() < '1' ||
        j.set.back() > '3')
      throw notOurs;
    j.folders = j.set.back() - '0';
    at = end + 1;
  }
  auto next = [&](std::string& out) {
    const std::size_t space = text.find(' ', at);
    if (space == std::string::npos || space == at || space - at > 6) throw notOurs;
    std::size_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      if (text[i] < '0' || text[i] > '9') throw notOurs;
      length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if (space + 1 + length >= text.size() || text[space + 1 + length] != '\n') throw notOurs;
    out = text.substr(space + 1, length);
    at = space + 2 + length;
    if (old) {
      if (fs::FolderOf(out) != folder) throw Refusal{"it names \"" + out + "\", outside its folder"};
      out = fs::NameOf(out);
    }
    if (!IsBareName(out)) throw Refusal{"it names \"" + out + "\", which is no file of its folder"};
  };
  while (text.compare(at, std::string::npos, kJournalEnd) != 0) {
    PendingRename r;
    next(r.from);
    next(r.to);
    j.renames.push_back(std::move(r));
  }
  return j;
}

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

// A rename a journal asks for, checked: the user's own temporary file of the
// library over one of the set's files (its final target when it is a link).
struct CheckedRename {
  std::string source;
  std::string target;
  std::string setFile;
  bool ownSource;  // only this user's own temporary file is renamed
};

std::vector<CheckedRename> CheckRenames(const std::string& folder, const Journal& j,
                                        const std::vector<std::string>& set) {
  std::vector<CheckedRename> checked;
  for (const PendingRename& r : j.renames) {
    auto file = std::find_if(set.begin(), set.end(),
                             [&](const std::string& p) { return fs::FolderOf(p) == folder && fs::NameOf(p) == r.to; });
    if (file == set.end()) throw Refusal{"it names \"" + r.to + "\", which is none of the settings files of its folder"};
    if (!IsTemporaryName(r.from)) throw Refusal{"it names \"" + r.from + "\", which is no temporary file of this library"};
    std::string target = *file;
    switch (fs::Examine(*file).kind) {
      case fs::Examined::Kind::Missing:
      case fs::Examined::Kind::RegularFile: break;
      case fs::Examined::Kind::Link:
        try {
          target = fs::ResolveSaveTarget(*file).path;
        } catch (const report::Failure& f) {
          throw Refusal{f.what()};
        }
        break;
      case fs::Examined::Kind::Other: throw Refusal{"\"" + *file + "\" is not a regular file"};
    }
    const std::string source = fs::InFolder(fs::FolderOf(target), r.from);
    const fs::Examined seen = fs::Examine(source);
    if (seen.kind == fs::Examined::Kind::Missing) continue;  // renamed before the kill
    // Another user's save (the owner of the file, in a folder this user
    // may only read) is read past, never completed here.
    const bool readable = seen.ownedByUser || fs::SameOwner(source, target);
    if (seen.kind != fs::Examined::Kind::RegularFile || !seen.singleLink || !readable)
      throw Refusal{"\"" + source + "\" is not a temporary file of this user's"};
    checked.push_back({source, target, *file, seen.ownedByUser});
  }
  return checked;
}

// The boxes of the recovery, each shown once in a process.
void ShowOnce(const std::string& text) {
  static std::set<std::string> shown;
  if (shown.insert(text).second)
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

// The journal in folder; nullopt when there is none. One that is not a small
// regular file is a Refusal; one that cannot be read, a Failure.
std::optional<Journal> ReadJournal(const std::string& folder) {
  const std::string path = fs::InFolder(folder, fs::kJournalName);
  std::optional<std::string> text;
  try {
    text = fs::ReadSmallFile(path, kMaxJournalSize);
  } catch (const report::Failure& f) {
    const fs::Examined seen = fs::Examine(path);
    if (seen.kind == fs::Examined::Kind::Link || seen.kind == fs::Examined::Kind::Other ||
        (seen.kind == fs::Examined::Kind::RegularFile && seen.size > kMaxJournalSize))
      throw Refusal{f.what()};
    throw;
  }
  if (!text) return std::nullopt;
  return ParseJournal(*text, folder);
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

// The folders this process holds, with the depth of nesting.
struct HeldFolder {
  fs::LockHandle lock = 0;
  int depth = 0;
  bool waiting = false;  // an interrupted set that could not be completed stands
};
std::map<std::string, HeldFolder>& HeldFolders() {
  static std::map<std::string, HeldFolder> held;
  return held;
}

// Set files read past while a lock holds their interrupted set: the
// temporary file to read, and the folder whose lock found it.
struct ReadPastFile {
  std::string temporary;
  std::string folder;
};
std::map<std::string, ReadPastFile>& ReadPast() {
  static std::map<std::string, ReadPastFile> files;
  return files;
}

void HoldRecovery(const std::string& folder, const Recovery& r) {
  HeldFolders()[folder].waiting = r.waiting;
  for (const auto& [file, temporary] : r.readPast) ReadPast()[file] = {temporary, folder};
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

void SaveSet(const std::vector<FileRef>& files) {
  if (files.empty()) return;
  std::vector<std::string> paths;
  for (const FileRef& f : files) paths.push_back(fs::Absolute(f.path));
  ScopedSettingsLock lock(files.front().path, paths);
  const std::string folder = fs::FolderOf(paths.front());
  bool waiting = HeldFolders()[folder].waiting;
  for (const std::string& p : paths) waiting = waiting || ReadPast().count(p) > 0;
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
    : previousNames_(std::move(Declared().names)), previousMode_(Declared().mode), previousDeclared_(Declared().declared) {
  Declared() = DeclaredFiles{true, std::move(names), mode};
}

ScopedSettingsFiles::~ScopedSettingsFiles() {
  Declared() = DeclaredFiles{previousDeclared_, std::move(previousNames_), previousMode_};
}

ScopedSettingsLock::ScopedSettingsLock(const std::string& path, const std::vector<std::string>& setFiles)
    : folder_(fs::FolderOf(fs::Absolute(path))) {
  HeldFolder& held = HeldFolders()[folder_];
  if (held.depth++ > 0) return;
  try {
    held.lock = fs::LockFolder(folder_);
    const bool mayWrite = Declared().mode == InterruptedSaves::Complete;
    const Recovery left = RecoverInterruptedSet(folder_, SetFiles(path, setFiles), mayWrite, true);
    HoldRecovery(folder_, left);
    // The temporary files of a set read past are its content still.
    if (!left.waiting && mayWrite)
      for (const std::string& stale : fs::StaleTemporaries(folder_, path)) fs::RemoveFile(stale);
  } catch (...) {
    fs::UnlockFolder(held.lock);
    HeldFolders().erase(folder_);
    throw;
  }
}

ScopedSettingsLock::~ScopedSettingsLock() {
  auto it = HeldFolders().find(folder_);
  if (it == HeldFolders().end() || --it->second.depth > 0) return;
  for (auto file = ReadPast().begin(); file != ReadPast().end();)
    file = file->second.folder == folder_ ? ReadPast().erase(file) : std::next(file);
  fs::UnlockFolder(it->second.lock);
  HeldFolders().erase(it);
}

std::string ScopedSettingsLock::PathToRead(const std::string& path) const {
  auto it = ReadPast().find(fs::Absolute(path));
  return it == ReadPast().end() ? path : it->second.temporary;
}

void SaveFilesTogether(const std::vector<FileToSave>& files) {
  std::vector<FileRef> refs;
  refs.reserve(files.size());
  for (const FileToSave& f : files) refs.push_back({f.path, f.content});
  SaveSet(refs);
}

void SaveWholeFile(const std::string& path, std::string_view content) { SaveSet({{path, content}}); }

}  // namespace velko::store
