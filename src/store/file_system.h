#pragma once
// The small file-system steps a save and a load are made of. One
// implementation per platform (file_system_posix.cpp; file_system_win32.cpp,
// where "\" separates too); the order of the steps, the journal and the
// recovery are platform-neutral (save_set.cpp).
// A step that fails throws report::Failure naming the path and the system's
// reason, unless it says otherwise.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velko::store::fs {

// A settings file larger than this is refused (a real one is a few KB).
constexpr std::uint64_t kMaxFileSize = 64ull << 20;

// The library's own files in a settings folder.
constexpr const char* kTemporaryPrefix = ".velko_save_";
constexpr const char* kJournalName = ".velko_journal";
// A temporary file is named kTemporaryPrefix and this many random letters
// and digits.
constexpr std::size_t kTemporarySuffixLength = 6;

std::string FolderOf(const std::string& path);
// The last part of path, after its folder.
std::string NameOf(const std::string& path);
std::string InFolder(const std::string& folder, const std::string& name);
// path from the root (a relative path is taken from the current directory).
std::string Absolute(const std::string& path);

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
void RewriteInPlace(const std::string& path, std::string_view content);

// false when from is not there (a rename already done).
bool RenameOver(const std::string& from, const std::string& to);
// Best effort: false when the file could not be removed (never throws).
bool RemoveFile(const std::string& path);
// Makes the renames in folder reach the disk (best effort: never throws).
void SyncFolder(const std::string& folder);

// The library's temporary files in folder that belong to this user and are
// older than the file at reference.
std::vector<std::string> StaleTemporaries(const std::string& folder, const std::string& reference);

// An exclusive advisory lock on a folder, waited for a few seconds at most.
// 0 when the platform or file system offers no lock there (the save goes on).
using LockHandle = std::intptr_t;
LockHandle LockFolder(const std::string& folder);
void UnlockFolder(LockHandle lock);

// Test seam, inert unless armed: each system call above that opens, reads,
// writes, flushes, reserves, renames, removes or locks counts one step, and
// the nth from now fails with err (an errno value) instead of being made, so
// that the step fails as it would for real.
void FailStep(int nth, int err);
// The process ends at once at the nth step from now, as if killed there.
void EndProcessAtStep(int nth);
int StepsTaken();
void ResetSteps();
// Counts one step: 0, or the armed error for this one.
int Step();

}  // namespace velko::store::fs
