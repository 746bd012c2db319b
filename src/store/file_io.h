#pragma once
// File access of the store: whole-file reads, the atomic save of a set of
// files and its lock. Failures are report::Failure exceptions naming the path
// and the system's reason.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/error_report.h"

#include "store/ini_document.h"

namespace velko::store {

// The whole content of the file; nullopt when there is no such file.
// Throws Failure when the file exists but cannot be read, or is not a regular
// file (a FIFO, a device), or is larger than 64 MiB, or is a link to a file of
// another owner; such a file is left untouched. Completes a save of the folder
// that was interrupted before reading, or reads past it (see ScopedSettingsLock),
// and undoes a rewrite in place of the file that was interrupted (see
// SaveWholeFile).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file's content: SaveFilesTogether with the one file. Where no
// temporary file can be made but the file itself is writable, it is rewritten
// in place, its space reserved first, so that a failure keeps the old bytes,
// after an undo record of the old bytes is flushed, so that the next read
// undoes a rewrite a kill interrupted; refused when no record can be kept.
void SaveWholeFile(const std::string& path, std::string_view content);

// A failed save of a set. Names the file the save stopped at, empty when the
// failure was not one file's (the journal, the lock).
class SaveFailure : public report::Failure {
 public:
  SaveFailure(const std::string& message, std::string path) : report::Failure(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The folder's lock stayed with another program past the wait: the same
// load or save may succeed when tried again.
class FolderInUse : public report::Failure {
 public:
  using report::Failure::Failure;
};

// One file of a set saved together.
struct FileToSave {
  std::string path;
  std::string content;
};

// Saves the files of one change as a set: either every file gets its new
// content or none does. Each new file is written and flushed beside its target
// (the final target of a symlink, which stays a link; an existing file keeps
// its permissions and, for root, its owner) before any is renamed into place;
// a journal in the folder of the files (one in each folder the names lead to)
// names the renames by bare names, so that a load completes a set a kill
// interrupted. Refused,
// replacing nothing, for a file that is not a regular file, is read-only, is a
// link to a file of another owner or a dangling link, or whose folder takes no
// new file (a set of one file is then rewritten in place, see SaveWholeFile).
// The failure says that nothing was saved.
void SaveFilesTogether(const std::vector<FileToSave>& files);

// For one command: every set saved while it lives also keeps the content
// each of its files had before the first save of the scope, as a file of the
// same name with suffix appended. The backups are saved just before the set,
// under the same hold of the lock, so that new files always have them (a kill
// leaves the old files, or the new ones with their backups). A file that did
// not exist gets none. Does not nest.
class ScopedBackups {
 public:
  explicit ScopedBackups(std::string suffix);
  ~ScopedBackups();
  ScopedBackups(const ScopedBackups&) = delete;
  ScopedBackups& operator=(const ScopedBackups&) = delete;
};

// How a load treats a save of a set that a kill interrupted between its
// renames: completes it, or (a command that changes nothing) reads past it,
// the files read as the save left them in its temporary files.
enum class InterruptedSaves { Complete, ReadPast };

// The settings files one dialog call or command works with, named as the
// host names them (from the current directory), declared for one scope. The
// record of an interrupted save (the journal) is trusted only to rename the
// library's own temporary files over these files and the files of the save
// or read itself; any other record is set aside with a box, never followed.
// Nests: the innermost declaration counts.
class ScopedSettingsFiles {
 public:
  explicit ScopedSettingsFiles(std::vector<std::string> names, InterruptedSaves mode = InterruptedSaves::Complete);
  ~ScopedSettingsFiles();
  ScopedSettingsFiles(const ScopedSettingsFiles&) = delete;
  ScopedSettingsFiles& operator=(const ScopedSettingsFiles&) = delete;

 private:
  std::vector<std::string> previousNames_;
  InterruptedSaves previousMode_;
  bool previousDeclared_;
};

// Holds the folder of path, and those of setFiles, for the length of one load
// or save (each folder is taken in turn as below, in the order of their names): an advisory
// lock that other processes of this library wait for, taken after completing
// a set that was interrupted in the folder (and removing the library's own
// temporary files a save left long ago, see fs::StaleTemporaries). Reads and
// saves of the folder inside take no lock of their own. Nests within the
// process. Throws FolderInUse when another program keeps the lock past the
// wait. A reader who may not make or write the folder's lock file (see
// fs::LockFolder) goes on with a shared lock or none; a save there is refused.
// Where the interrupted set cannot be completed (a user who may not write the
// folder, a rename that fails, the temporary files of the files' owner who is
// another user, or InterruptedSaves::ReadPast), it is read past: a read
// inside gets the content the completed set would hold, a box says once that
// the save waits, and a save of the folder is refused.
class ScopedSettingsLock {
 public:
  // setFiles: more files of the set than path (a save's other files).
  explicit ScopedSettingsLock(const std::string& path, const std::vector<std::string>& setFiles = {});
  ~ScopedSettingsLock();
  // False when other programs' saves are not kept out (a save must not go on).
  bool Exclusive() const;
  ScopedSettingsLock(const ScopedSettingsLock&) = delete;
  ScopedSettingsLock& operator=(const ScopedSettingsLock&) = delete;

  // The file a read of path takes its bytes from: the interrupted save's
  // temporary file while the set is read past, else path.
  std::string PathToRead(const std::string& path) const;

 private:
  void Release();
  std::vector<std::string> folders_;  // those this one took or nested in
};

// True when path names an existing file that is not a folder.
bool IsExistingFile(const std::string& path);
// Creates an empty file (true also when a regular file is already there);
// false when it cannot be created. Never creates the target of a dangling link.
bool CreateEmptyFile(const std::string& path);

// A document from the file (a missing file loads as an empty document).
IniDocument LoadIniFile(const std::string& path);
// Saves the document's lines view, each line followed by CR LF, no BOM.
void SaveIniFile(const IniDocument& doc, const std::string& path);

}  // namespace velko::store
