// The file-system steps on POSIX systems, and the file helpers of file_io.h
// that are a single system call.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/undo_record.h"

namespace velko::store::fs {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw report::Failure(what + " \"" + path + "\": " + std::strerror(err));
}

// Closes the descriptor when the scope ends, also on failure.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over: no longer closed here.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now, so that its failure is seen.
  int Close() {
    int rc = close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// The system calls the steps make, each counted by the test seam: an armed
// step fails with its error as the call itself would.
bool Injected() {
  if (int err = Step()) {
    errno = err;
    return true;
  }
  return false;
}
int Open(const std::string& path, int flags, mode_t mode = 0) { return Injected() ? -1 : open(path.c_str(), flags, mode); }
ssize_t PRead(int fd, char* data, std::size_t size, off_t at) { return Injected() ? -1 : pread(fd, data, size, at); }
ssize_t PWrite(int fd, const char* data, std::size_t size, off_t at) {
  return Injected() ? -1 : pwrite(fd, data, size, at);
}
int FSync(int fd) { return Injected() ? -1 : fsync(fd); }
int FChmod(int fd, mode_t mode) { return Injected() ? -1 : fchmod(fd, mode); }
int FTruncate(int fd, off_t size) { return Injected() ? -1 : ftruncate(fd, size); }
int Rename(const std::string& from, const std::string& to) { return Injected() ? -1 : rename(from.c_str(), to.c_str()); }
int Unlink(const std::string& path) { return Injected() ? -1 : unlink(path.c_str()); }
int Flock(int fd, int how) {
  if (Injected()) return -1;
  if (int err = FolderLockFailure()) {
    errno = err;
    return -1;
  }
  return flock(fd, how);
}
// A lock of the whole file: an OFD lock (held by the open file, as flock is)
// where the kernel has them, else a POSIX record lock; NFS carries both to
// its server.
int LockWholeFile(int fd, short type) {
  if (Injected()) return -1;
  if (int err = LockFileFailure()) {
    errno = err;
    return -1;
  }
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (fcntl(fd, F_OFD_SETLK, &range) == 0) return 0;
  if (errno != EINVAL) return -1;
  range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
#endif
  return fcntl(fd, F_SETLK, &range);
}

// The end of a chain of symlinks and the owners of the links on the way.
struct Resolved {
  std::string path;
  std::vector<uid_t> linkOwners;
};

Resolved ResolveLinks(const std::string& path) {
  Resolved r{path, {}};
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(r.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return r;
    r.linkOwners.push_back(st.st_uid);
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(r.path.c_str(), target.data(), target.size());
    if (n < 0) Fail("cannot read the link", r.path, errno);
    target.resize(static_cast<std::size_t>(n));
    r.path = (!target.empty() && target[0] == '/') ? target : FolderOf(r.path) + "/" + target;
  }
  Fail("cannot resolve the link", path, ELOOP);
}

// A link is followed only to a regular file of the link's own owner, so that
// a link cannot make this user read or overwrite a file someone else chose.
void CheckLinkedFile(const std::string& path, const Resolved& r, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) Fail("will not read the folder as a file", path, EISDIR);
  if (!S_ISREG(st.st_mode)) Fail("will not use what is not a regular file", path, EINVAL);
  for (uid_t owner : r.linkOwners)
    if (owner != st.st_uid) Fail("will not follow the link to a file of another owner", path, EPERM);
}

void WriteAllAt(int fd, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = PWrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    if (n == 0) Fail("cannot write", path, EIO);
    done += static_cast<std::size_t>(n);
  }
}

std::string ReadAll(int fd, std::size_t size, const std::string& path) {
  std::string content(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = PRead(fd, content.data() + done, size - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path, errno);
    }
    if (n == 0) break;  // shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  content.resize(done);
  return content;
}

// Space for size bytes, taken before any byte of the file changes.
int Reserve(int fd, std::size_t size) {
  if (size == 0) return 0;
  if (Injected()) return errno;
#ifdef __linux__
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
#endif
  return posix_fallocate(fd, 0, static_cast<off_t>(size));
}

std::string RandomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded again in a forked child, which would otherwise draw its parent's names.
  static std::mt19937_64 rng;
  static pid_t seededFor = 0;
  if (seededFor != getpid()) {
    seededFor = getpid();
    rng.seed(std::random_device{}() ^ static_cast<std::uint64_t>(seededFor));
  }
  std::string s(kTemporarySuffixLength, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// Tries to take a lock until it is had (0) or the wait is over. Throws
// FolderInUse when it stayed busy; otherwise the error that kept it.
template <class TryLock, class IsBusy>
int WaitForLock(const std::string& folder, TryLock tryLock, IsBusy isBusy) {
  const auto deadline = std::chrono::steady_clock::now() + LockWait();
  for (;;) {
    if (tryLock() == 0) return 0;
    const int err = errno;
    if (err == EINTR) continue;
    if (!isBusy(err)) return err;
    if (std::chrono::steady_clock::now() > deadline)
      throw FolderInUse("the folder stays in use by another program \"" + folder + "\": " + std::strerror(err));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The lock on the lock file of folder, made there if need be (see LockFolder).
FolderLock LockFileIn(const std::string& folder) {
  const std::string path = InFolder(folder, kLockFileName);
  // Never through a link, never waiting on a FIFO; the umask decides who else may lock it.
  const int flags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
  bool exclusive = true;
  int raw = Open(path, O_RDWR | O_CREAT | flags, 0666);
  if (raw < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // Not this user's to make or to write: a shared lock on it, or none to be
    // had (missing, or not this user's to open at all).
    exclusive = false;
    raw = Open(path, O_RDONLY | flags);
    if (raw < 0 && (errno == ENOENT || errno == EACCES)) return {};
  }
  if (raw < 0) {
    if (errno == ELOOP) Fail("will not lock the folder through the link", path, ELOOP);
    Fail("cannot lock the folder with the file", path, errno);
  }
  Fd fd(raw);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) Fail("cannot lock the folder with the file", path, errno);
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
    Fail("will not lock the folder with what is not a plain file", path, EINVAL);
  const int err = WaitForLock(
      folder, [&] { return LockWholeFile(fd.get(), exclusive ? F_WRLCK : F_RDLCK); },
      [](int e) { return e == EAGAIN || e == EACCES; });
  if (err != 0) Fail("cannot lock the folder", folder, err);
  return {fd.Release() + 1, exclusive};
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string FolderKey(const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return folder;
  std::string key(real);
  std::free(real);
  return key;
}

bool IsMissingFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool IsAbsoluteName(const std::string& name) { return !name.empty() && name[0] == '/'; }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// The current directory; nullopt with errno set when it cannot be named.
std::optional<std::string> WorkingFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

}  // namespace

std::string Absolute(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    const std::optional<std::string> folder = WorkingFolder();
    if (!folder) Fail("cannot name the current folder for", path, errno);
    full = InFolder(*folder, path);
  }
  // "/./" names the same folder ("/../" may not, behind a link: kept).
  for (std::size_t at; (at = full.find("/./")) != std::string::npos;) full.erase(at, 2);
  return full;
}

std::string CurrentFolder() {
  CountCurrentFolderQuery();
  return WorkingFolder().value_or(".");
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  CountOpen(path);
  const Resolved r = ResolveLinks(path);
  // Non-blocking, so that a FIFO cannot hold the open; not following a link
  // that appeared after the resolution.
  Fd fd(Open(r.path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) Fail("cannot read", path, errno);
  CheckLinkedFile(path, r, st);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) Fail("will not read a file over 64 MiB", path, EFBIG);
  return ReadAll(fd.get(), static_cast<std::size_t>(st.st_size), path);
}

Examined Examine(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    return {errno == ENOENT || errno == ENOTDIR ? Examined::Kind::Missing : Examined::Kind::Other, false, false};
  }
  Examined e;
  e.kind = S_ISREG(st.st_mode) ? Examined::Kind::RegularFile
           : S_ISLNK(st.st_mode) ? Examined::Kind::Link
                                 : Examined::Kind::Other;
  e.ownedByUser = st.st_uid == geteuid();
  e.singleLink = st.st_nlink == 1;
  e.size = static_cast<std::uint64_t>(st.st_size);
  return e;
}

bool SameOwner(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_uid == sb.st_uid;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  Fd fd(Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    if (errno == ELOOP) Fail("will not follow the link", path, ELOOP);
    Fail("cannot open", path, errno);
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) Fail("cannot read", path, errno);
  if (!S_ISREG(st.st_mode)) Fail("will not use what is not a regular file", path, EINVAL);
  if (static_cast<std::uint64_t>(st.st_size) > limit) Fail("will not read a file this large", path, EFBIG);
  return ReadAll(fd.get(), static_cast<std::size_t>(st.st_size), path);
}

SaveTarget ResolveSaveTarget(const std::string& path) {
  const Resolved r = ResolveLinks(path);
  struct stat st {};
  if (lstat(r.path.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("cannot write", path, errno);
    if (!r.linkOwners.empty()) Fail("will not create the missing target of the link", path, ENOENT);
    return {r.path, false};
  }
  CheckLinkedFile(path, r, st);
  if (access(r.path.c_str(), W_OK) != 0) Fail("cannot write", path, errno);
  if ((st.st_mode & 0222) == 0) Fail("cannot write the read-only file", path, EACCES);
  return {r.path, true};
}

std::optional<std::string> WriteTemporaryBeside(const SaveTarget& target, std::string_view content) {
  struct stat old {};
  if (target.exists && stat(target.path.c_str(), &old) != 0) Fail("cannot write", target.path, errno);
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = InFolder(FolderOf(target.path), kTemporaryPrefix + RandomSuffix());
    // The kernel applies the umask to 0666: no process-wide umask change.
    raw = Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    const int err = errno;
    if (err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT) return std::nullopt;
    Fail("cannot create a file beside", target.path, err);
  }
  Fd fd(raw);
  try {
    WriteAllAt(fd.get(), content, target.path);
    if (target.exists) {
      if (FChmod(fd.get(), old.st_mode & 07777) != 0) Fail("cannot set the mode of", target.path, errno);
      if (geteuid() == 0 && fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
        // keeping the owner is best effort
      }
    }
    if (FSync(fd.get()) != 0) Fail("cannot flush", target.path, errno);
    if (fd.Close() != 0) Fail("cannot close", target.path, errno);
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
  return temp;
}

std::string FileBehind(const std::string& path) { return Absolute(ResolveLinks(path).path); }

InPlaceFile::InPlaceFile(const std::string& path)
    : path_(path), handle_(Open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC)) {
  if (handle_ < 0) Fail("cannot open", path, errno);
}

InPlaceFile::~InPlaceFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

std::string InPlaceFile::ReadOldBytes() {
  const int fd = static_cast<int>(handle_);
  struct stat st {};
  if (fstat(fd, &st) != 0) Fail("cannot read", path_, errno);
  if (!S_ISREG(st.st_mode)) Fail("will not use what is not a regular file", path_, EINVAL);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) Fail("will not read a file over 64 MiB", path_, EFBIG);
  oldLength_ = static_cast<std::uint64_t>(st.st_size);
  return ReadAll(fd, static_cast<std::size_t>(st.st_size), path_);
}

void InPlaceFile::ReserveSpaceFor(std::size_t size) {
  if (int err = Reserve(static_cast<int>(handle_), size)) {
    if (ftruncate(static_cast<int>(handle_), static_cast<off_t>(oldLength_)) != 0) {
      // the reservation added nothing that reads as content
    }
    Fail("cannot reserve the space to write", path_, err);
  }
}

void InPlaceFile::WriteFromStart(std::string_view bytes) { WriteAllAt(static_cast<int>(handle_), bytes, path_); }

void InPlaceFile::SetLength(std::size_t size) {
  if (FTruncate(static_cast<int>(handle_), static_cast<off_t>(size)) != 0) Fail("cannot write", path_, errno);
}

void InPlaceFile::FlushToDisk() {
  if (FSync(static_cast<int>(handle_)) != 0) Fail("cannot flush", path_, errno);
}

bool InPlaceFile::GiveBackOldLength() {
  const int fd = static_cast<int>(handle_);
  return ftruncate(fd, static_cast<off_t>(oldLength_)) == 0 && fsync(fd) == 0;
}

void InPlaceFile::Close() {
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  if (close(fd) != 0) Fail("cannot close", path_, errno);
}

std::optional<std::string> ReadOwnRecordFile(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
      static_cast<std::uint64_t>(st.st_size) > 2 * kMaxFileSize)
    return std::nullopt;
  Fd fd(Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot read the undo record", path, errno);
  }
  struct stat now {};
  if (fstat(fd.get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) return std::nullopt;
  return ReadAll(fd.get(), static_cast<std::size_t>(now.st_size), path);
}

void PutBackOldBytes(const std::string& file, const undo::Record& record) {
  Fd fd(Open(file, O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return;  // removed since: nothing to undo
    Fail("cannot undo the interrupted rewrite of", file, errno);
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) Fail("cannot undo the interrupted rewrite of", file, errno);
  if (!S_ISREG(st.st_mode)) Fail("will not use what is not a regular file", file, EINVAL);
  if (static_cast<std::uint64_t>(st.st_size) <= kMaxFileSize) {
    const std::string now = ReadAll(fd.get(), static_cast<std::size_t>(st.st_size), file);
    if (now == record.oldBytes || undo::IsNewContent(record, now)) return;
  }
  WriteAllAt(fd.get(), record.oldBytes, file);
  if (FTruncate(fd.get(), static_cast<off_t>(record.oldBytes.size())) != 0)
    Fail("cannot undo the interrupted rewrite of", file, errno);
  if (FSync(fd.get()) != 0) Fail("cannot flush", file, errno);
}

bool WriteNewFileExclusively(const std::string& path, std::string_view content, std::string& reason) {
  Fd fd(Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    reason = std::strerror(errno);
    return false;
  }
  try {
    WriteAllAt(fd.get(), content, path);
    if (FSync(fd.get()) != 0) Fail("cannot flush", path, errno);
    if (fd.Close() != 0) Fail("cannot close", path, errno);
  } catch (...) {
    unlink(path.c_str());
    throw;
  }
  return true;
}

void RemoveUndoRecordFile(const std::string& path) {
  if (Unlink(path) != 0) Fail("cannot remove the undo record", path, errno);
}

void DiscardFile(const std::string& path) { unlink(path.c_str()); }

std::optional<std::string> StateFolder(bool create) {
  std::string base;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
    if (create) mkdir(base.c_str(), 0700);
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::nullopt;
    base = std::string(home) + "/.local";
    if (create) mkdir(base.c_str(), 0700);
    base += "/state";
    if (create) mkdir(base.c_str(), 0700);
  }
  const std::string folder = base + "/VelkoCustmLib";
  if (create) mkdir(folder.c_str(), 0700);  // an existing one is checked below
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022))
    return std::nullopt;
  return folder;
}

bool RenameOver(const std::string& from, const std::string& to) {
  if (Rename(from, to) == 0) return true;
  if (errno == ENOENT && access(from.c_str(), F_OK) != 0) return false;
  Fail("cannot replace", to, errno);
}

bool RemoveFile(const std::string& path) { return Unlink(path) == 0; }

void SyncFolder(const std::string& folder) {
  Fd dir(Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || FSync(dir.get()) != 0) {
    // some file systems cannot flush a folder; the renames stand regardless
  }
}

std::vector<std::string> StaleTemporaries(const std::string& folder) {
  std::vector<std::string> stale;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return stale;
  // By this machine's clock, never by another file's time.
  const std::time_t before =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - kTemporaryStaleAfter);
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = InFolder(folder, entry->d_name);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
        st.st_mtim.tv_sec < before)
      stale.push_back(path);
  }
  closedir(dir);
  return stale;
}

FolderLock LockFolder(const std::string& folder) {
  // The lock on the folder itself adds nothing to the host's folder.
  Fd dir(Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 && (errno == ENOENT || errno == ENOTDIR)) return {0, true};  // the save's own steps report it
  if (dir.get() >= 0) {
    const int err = WaitForLock(
        folder, [&] { return Flock(dir.get(), LOCK_EX | LOCK_NB); }, [](int e) { return e == EWOULDBLOCK; });
    if (err == 0) return {dir.Release() + 1, true};
  }
  // A file system that locks no folder (NFS emulates flock with locks a
  // folder cannot take), or a folder that cannot be opened.
  return LockFileIn(folder);
}

void UnlockFolder(const FolderLock& lock) {
  if (lock.handle != 0) close(static_cast<int>(lock.handle - 1));  // which releases its lock
}

}  // namespace velko::store::fs

namespace velko::store {

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CreateEmptyFile(const std::string& path) {
  // Exclusive and not through a link: a dangling link's target is never made.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0) return close(fd) == 0;
  struct stat st {};
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace velko::store
