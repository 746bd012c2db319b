#pragma once
// The small file-system steps a save and a load are made of. One
// implementation per platform (file_system_posix.cpp; file_system_win32.cpp,
// where "\" separates too); the order of the steps, the journal and the
// recovery are platform-neutral (save_set.cpp, rewrite_in_place.cpp).
// A step that fails throws report::Failure naming the path and the system's
// reason, unless it says otherwise.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velko::store::undo {
struct Record;
}

namespace velko::store::fs {

// A settings file larger than this is refused (a real one is a few KB).
constexpr std::uint64_t kMaxFileSize = 64ull << 20;

// The library's own files in a settings folder.
// A temporary file's name is the prefix and kTemporarySuffixLength letters
// or digits.
constexpr const char* kTemporaryPrefix = ".velko_save_";
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr const char* kJournalName = ".velko_journal";
// Made only where the folder itself takes no lock (see LockFolder); never
// removed, since another process may be waiting on it.
constexpr const char* kLockFileName = ".velko_lock";
// An undo record of a rewrite in place: the prefix and a hash of the file's path.
constexpr const char* kUndoRecordPrefix = ".velko_undo_";

// True for a name exactly of the shape WriteTemporaryBeside makes.
inline bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  if (name.size() != prefix.size() + kTemporarySuffixLength || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string FolderOf(const std::string& path);
// The last part of path, after its folder.
std::string NameOf(const std::string& path);
std::string InFolder(const std::string& folder, const std::string& name);
// path from the root (a relative path is taken from the current directory).
std::string Absolute(const std::string& path);
// One text per folder however its path is spelt (".." or a link on the way,
// letter case on Windows), for telling folders apart; the path itself when
// the folder is not there.
std::string FolderKey(const std::string& folder);
// True when nothing at all stands at path, nor at a folder on its way (what
// stands there but is no folder is left to the steps that use it); throws
// when the system cannot take the name.
bool IsMissingFolder(const std::string& path);
// True for a name that names its file without the current directory: a
// leading separator (on Windows also "/", a UNC "\\" prefix or a drive letter).
bool IsAbsoluteName(const std::string& name);
// The current directory in code page 932 (on Windows, in the code page of
// paths: text::PathCodePage), to be joined to a name with the
// platform's separator: without a separator at its end (a drive's root is
// "C:"; the POSIX root stays "/"), "." when it cannot be named, so that a
// path joined to it stays relative to it. Each call asks the system.
std::string CurrentFolder();

// The content of a regular file (a link is followed only to a regular file of
// the link's owner); nullopt when there is no such file. A FIFO, a device or
// a file over kMaxFileSize is refused, untouched.
std::optional<std::string> ReadRegularFile(const std::string& path);

// What stands at path itself, a link not followed (lstat; on Windows the
// attributes, where a reparse point counts as a link, and the owner).
struct Examined {
  enum class Kind { Missing, RegularFile, Link, Other };
  Kind kind = Kind::Missing;
  bool ownedByUser = false;  // the process's user's (on Windows also its token's default owner)
  bool singleLink = false;   // no other name leads to the file
  std::uint64_t size = 0;    // of a regular file
};
Examined Examine(const std::string& path);
// True when both files exist and have the same owner (links not followed).
bool SameOwner(const std::string& a, const std::string& b);

// The content of a small regular file; nullopt when there is no such file.
// Refuses a link, a folder, a FIFO, a device and a file over limit bytes.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

// The file a save of path replaces: the final target of its links. Refuses a
// target that is not a regular file, a link to a file of another owner, the
// missing target of a dangling link, and a file the user may not write.
struct SaveTarget {
  std::string path;
  bool exists = false;
};
SaveTarget ResolveSaveTarget(const std::string& path);

// A new temporary file beside target holding content, flushed to disk and
// closed, with the permissions (and, for root, the owner) of target when it
// exists. nullopt when the folder takes no new file (no write access, no
// free inode, a read-only file system).
std::optional<std::string> WriteTemporaryBeside(const SaveTarget& target, std::string_view content);

// Rewrites an existing file in place without emptying it first: the space is
// reserved before the first byte changes, and a failure restores the old bytes.
// Before the first byte changes, an undo record (the path, the old bytes) is
// written and flushed beside the file or, where the folder takes no new file,
// in the user's own state folder (StateFolder); it is removed once the new
// bytes are flushed, so that a kill part-way is undone by
// RestoreInterruptedRewrite. Refused when no record can be written.
void RewriteInPlace(const std::string& path, std::string_view content);

// Puts back the old bytes of a rewrite in place of the file at path (the
// final target of its links) that a kill interrupted, unless the new bytes
// are already whole, and removes the record; a torn record (the kill came
// while it was written, before the file changed) is removed. Only records of
// this user are used. Does nothing when there is none.
void RestoreInterruptedRewrite(const std::string& path);

// The user's own folder for the library's state: $XDG_STATE_HOME (by default
// ~/.local/state) or %LOCALAPPDATA%, and a folder of the library in it,
// mode 0700. Made when create is set; nullopt when it is not there or is
// not the user's own.
std::optional<std::string> StateFolder(bool create);

// The steps RewriteInPlace and RestoreInterruptedRewrite are made of.
//
// The absolute path of the file that a save of path writes: the final target
// of its links, as ResolveSaveTarget names it.
std::string FileBehind(const std::string& path);

// An existing regular file open for a rewrite in place, read and written from
// its start; closed when the scope ends. Not through a link on POSIX; on
// Windows shared for reading only while it is open.
class InPlaceFile {
 public:
  // Throws when path cannot be opened.
  explicit InPlaceFile(const std::string& path);
  ~InPlaceFile();
  // The whole content; refuses what is not a regular file and a file over
  // kMaxFileSize.
  std::string ReadOldBytes();
  // Space for size bytes, taken before any byte changes; a failure gives back
  // what the reservation took before it throws.
  void ReserveSpaceFor(std::size_t size);
  void WriteFromStart(std::string_view bytes);
  void SetLength(std::size_t size);
  void FlushToDisk();
  // After a failed step: the length ReadOldBytes found, flushed, as calls
  // the test seam does not count (so that they are made whatever it fails);
  // false when either fails. Never throws.
  bool GiveBackOldLength();
  // Closes now, so that its failure is seen.
  void Close();

  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;

 private:
  std::string path_;
  std::intptr_t handle_ = -1;
  std::uint64_t oldLength_ = 0;
};

// The content of an undo record of the user's own: a regular file of theirs
// with one link, not over twice kMaxFileSize; nullopt when there is none.
std::optional<std::string> ReadOwnRecordFile(const std::string& path);

// Gives file (the final target of its links) its old bytes again unless it
// holds the record's old or new bytes whole; nothing when file is missing.
void PutBackOldBytes(const std::string& file, const undo::Record& record);

// Makes path, which must not exist yet, holding content, flushed and closed,
// for this user only (mode 0600; hidden on Windows); never through a link.
// false when the file cannot be made, with the system's reason in reason
// (left as it was when the system cannot take the name); throws when it
// cannot be written, the file removed again.
bool WriteNewFileExclusively(const std::string& path, std::string_view content, std::string& reason);

// Removes the undo record at path; throws when it cannot.
void RemoveUndoRecordFile(const std::string& path);

// Best effort, and not a step of the test seam: removes a file that a failed
// step leaves behind.
void DiscardFile(const std::string& path);

// false when from is not there (a rename already done).
bool RenameOver(const std::string& from, const std::string& to);
// Best effort: false when the file could not be removed (never throws).
bool RemoveFile(const std::string& path);
// Makes the renames in folder reach the disk (best effort: never throws).
void SyncFolder(const std::string& folder);

// A temporary file of a save that never finished is older than this by this
// machine's clock. Under the folder lock no save of the library is under way,
// so the margin is for what the lock does not cover: a save holds its
// temporaries for seconds, and half an hour also covers a slow share and a
// file server whose clock is some minutes behind this machine's.
constexpr std::chrono::seconds kTemporaryStaleAfter{1800};

// The library's temporary files in folder (IsTemporaryName) that are regular
// files of this user with one link, last written more than
// kTemporaryStaleAfter before now. A file dated in the future is not stale.
std::vector<std::string> StaleTemporaries(const std::string& folder);

// An advisory lock on a folder that other processes of this library wait
// for, waited for a few seconds at most. On POSIX the lock is on the folder
// itself (flock), so that nothing is added to it; where that fails other
// than by being busy (NFS, the folder cannot be opened), and always on
// Windows (LockFileEx, which holds across machines and sessions), it is a
// lock on the file kLockFileName in the folder, made there if need be and
// never followed as a link.
// A lock is exclusive, or shared when the lock file is there but this user
// may only read it, or none (handle 0) when the lock file is missing and
// this user may not create it, or may not open it at all: a reader may go
// on, a save may not.
// Throws FolderInUse (file_io.h) when another holder keeps it past the wait, and
// report::Failure when no lock can be had for another reason.
using LockHandle = std::intptr_t;
struct FolderLock {
  LockHandle handle = 0;
  bool exclusive = false;
};
FolderLock LockFolder(const std::string& folder);
void UnlockFolder(const FolderLock& lock);

// Test seam, inert unless armed: each system call above that opens, reads,
// writes, flushes, reserves, renames, removes or locks counts one step, and
// the nth from now fails with err (an errno value) instead of being made, so
// that the step fails as it would for real.
void FailStep(int nth, int err);
// The process ends at once at the nth step from now, as if killed there.
void EndProcessAtStep(int nth);
int StepsTaken();
// Also disarms FailLocks, PauseAtEachStep and SetLockWait.
void ResetSteps();
// Counts one step: 0, or the armed error for this one.
int Step();
// Every lock of a folder itself fails with folderErr (as flock does on a file
// system that has none for folders) and every lock of the lock file with
// lockFileErr; 0 leaves that kind alone. These are counted steps as well.
void FailLocks(int folderErr, int lockFileErr);
int FolderLockFailure();
int LockFileFailure();
// Each step first sleeps a random time up to this long, so that the steps of
// two processes interleave in ever other ways (0: no pause).
void PauseAtEachStep(int microseconds);
// How long a lock is waited for (0: the usual 10 s).
void SetLockWait(int milliseconds);
std::chrono::milliseconds LockWait();
// From now until ResetSteps, ReadRegularFile counts each time it opens a
// path, so that a test sees how often a routine reads each of its files,
// and CurrentFolder each time it asks for the current directory.
void CountOpens();
int OpensOf(const std::string& path);
int CurrentFolderQueries();
// Called by ReadRegularFile before it opens path, and by CurrentFolder.
void CountOpen(const std::string& path);
void CountCurrentFolderQuery();

}  // namespace velko::store::fs
