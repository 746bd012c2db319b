// The file-system steps on Windows, and the file helpers of file_io.h that
// are a single system call. Names are bytes of the code page of paths
// (text::PathCodePage: 932, or the host's ANSI code page in a call of the
// library), given to the wide API as UTF-16. Separators ("\" and "/") are
// found by character, never by byte: the second byte of a double-byte
// character may be 0x5C ("表" is 95 5C).
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/undo_record.h"
#include "text/sjis.h"
#include "text/wide_win32.h"

namespace velko::store::fs {
namespace {

// The system's text for a Windows error code, without the closing line break.
std::string SystemMessage(DWORD err) {
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, err, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = n > 0 && text ? std::string(text, n) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  if (message.empty()) {
    char code[32];
    std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(err));
    message = code;
  }
  return message;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, DWORD err) {
  throw report::Failure(what + " \"" + path + "\": " + SystemMessage(err));
}

std::wstring Wide(const std::string& path) {
  std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) Fail("cannot use the file name", path, ERROR_INVALID_NAME);
  return *wide;
}

// A path the system gave back, in the code page of paths ("\\?\" taken off).
std::string Narrow(std::wstring wide, const std::string& path) {
  if (wide.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    wide = L"\\\\" + wide.substr(8);
  } else if (wide.rfind(L"\\\\?\\", 0) == 0) {
    wide = wide.substr(4);
  }
  std::optional<std::string> narrow = text::WideToPath(wide);
  if (!narrow) Fail("cannot name in the code page of file names the file behind", path, ERROR_INVALID_NAME);
  return *narrow;
}

// Closes the handle when the scope ends, also on failure.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void Reset(HANDLE h) {
    if (ok()) CloseHandle(h_);
    h_ = h;
  }
  // Hands the handle over: no longer closed here.
  HANDLE Release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  // Closes now, so that its failure is seen.
  bool Close() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a new file takes over from the one it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsMissing(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

// The Windows error an injected errno value stands for.
DWORD FromErrno(int err) {
  switch (err) {
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EWOULDBLOCK:
      return ERROR_LOCK_VIOLATION;
    default:
      return ERROR_IO_DEVICE;
  }
}

// The system calls the steps make, each counted by the test seam: an armed
// step fails with its error as the call itself would.
bool Injected() {
  if (int err = Step()) {
    SetLastError(FromErrno(err));
    return true;
  }
  return false;
}
HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return Injected() ? INVALID_HANDLE_VALUE
                    : CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}
OVERLAPPED At(std::size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return at;
}
bool ReadAt(HANDLE h, char* data, DWORD size, std::size_t offset, DWORD& done) {
  OVERLAPPED at = At(offset);
  return !Injected() && ReadFile(h, data, size, &done, &at);
}
bool WriteAt(HANDLE h, const char* data, DWORD size, std::size_t offset, DWORD& done) {
  OVERLAPPED at = At(offset);
  return !Injected() && WriteFile(h, data, size, &done, &at);
}
bool Flush(HANDLE h) { return !Injected() && FlushFileBuffers(h); }
bool SetSize(HANDLE h, std::size_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  return !Injected() && SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}
bool Delete(const std::wstring& path) { return !Injected() && DeleteFileW(path.c_str()); }
// The lock of the lock file: its first byte, exclusive or shared.
bool LockFirstByte(HANDLE h, bool exclusive) {
  if (Injected()) return false;
  if (int err = LockFileFailure()) {
    SetLastError(FromErrno(err));
    return false;
  }
  OVERLAPPED at{};
  return LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0), 0, 1, 0, &at);
}

constexpr DWORD kChunk = 1u << 20;

void WriteAllAt(HANDLE h, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, kChunk));
    DWORD written = 0;
    if (!WriteAt(h, content.data() + done, chunk, done, written)) Fail("cannot write", path, GetLastError());
    if (written == 0) Fail("cannot write", path, ERROR_WRITE_FAULT);  // a write stopped part-way
    done += written;
  }
}

std::string ReadAll(HANDLE h, std::size_t size, const std::string& path) {
  std::string content(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, kChunk));
    DWORD n = 0;
    if (!ReadAt(h, content.data() + done, chunk, done, n)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      Fail("cannot read", path, GetLastError());
    }
    if (n == 0) break;  // shrank meanwhile
    done += n;
  }
  content.resize(done);
  return content;
}

// The size of an open regular file; refuses a device, a pipe and a file
// over kMaxFileSize.
std::size_t RegularFileSize(HANDLE h, const std::string& path) {
  if (GetFileType(h) != FILE_TYPE_DISK) Fail("will not use what is not a regular file", path, ERROR_INVALID_FUNCTION);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) Fail("cannot read", path, GetLastError());
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxFileSize)
    Fail("will not read a file over 64 MiB", path, ERROR_FILE_TOO_LARGE);
  return static_cast<std::size_t>(size.QuadPart);
}

// The full path of the file that opening path reaches; empty when the system
// cannot name it.
std::wstring FinalPath(const std::wstring& path, DWORD flags) {
  Handle h(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr));
  if (!h.ok()) return {};
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  }
  if (n == 0 || n >= final.size()) return {};
  final.resize(n);
  return final;
}

// Reserves the space for size bytes before the first byte of the file
// changes. 0, or the error; a file system that keeps no reservation is let be.
DWORD Reserve(HANDLE h, std::size_t size, std::size_t current) {
  if (size <= current) return 0;
  if (Injected()) return GetLastError();
  FILE_ALLOCATION_INFO info{};
  info.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(h, FileAllocationInfo, &info, sizeof info)) return 0;
  const DWORD err = GetLastError();
  return err == ERROR_INVALID_PARAMETER || err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION ||
                 err == ERROR_CALL_NOT_IMPLEMENTED
             ? 0
             : err;
}

std::string RandomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 rng{std::random_device{}() ^ GetCurrentProcessId()};
  std::string s(kTemporarySuffixLength, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// The position of the last "\" or "/" of a path, npos when none.
std::size_t LastSeparator(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (text::IsPathLeadByte(c) && i + 1 < path.size()) {
      ++i;
    } else if (c == '\\' || c == '/') {
      last = i;
    }
  }
  return last;
}

// True when sid is the process's user or the default owner of its token
// (an elevated administrator's new files belong to the Administrators group).
bool IsOwnSid(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool own = false;
  for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size)) continue;
    PSID mine = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                  : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    own = own || EqualSid(sid, mine);
  }
  CloseHandle(token);
  return own;
}

// True when the file's owner is this process's user (or the owner it gives
// the files it makes, such as the administrators of an elevated process).
bool OwnedByThisUser(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return false;
  const bool own = owner && IsOwnSid(owner);
  LocalFree(descriptor);
  return own;
}

// A plain file of this user's: a regular file, not a link, with one name.
bool IsOwnPlainFile(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
         info.nNumberOfLinks == 1 && OwnedByThisUser(h);
}

bool IsDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The owner's security identifier of the file at path (a link not followed),
// as bytes; empty when it cannot be read.
std::string OwnerOf(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) return {};
  Handle h(CreateFileW(wide->c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!h.ok() || GetSecurityInfo(h.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                 nullptr, &descriptor) != ERROR_SUCCESS)
    return {};
  std::string bytes;
  if (owner && IsValidSid(owner)) bytes.assign(static_cast<const char*>(owner), GetLengthSid(owner));
  LocalFree(descriptor);
  return bytes;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t sep = LastSeparator(path);
  if (sep == std::string::npos) return IsDrive(path) ? path.substr(0, 2) : ".";
  if (sep == 0 || (sep == 2 && IsDrive(path))) return path.substr(0, sep + 1);  // "\", "C:\"
  return path.substr(0, sep);
}

std::string NameOf(const std::string& path) {
  const std::size_t sep = LastSeparator(path);
  if (sep == std::string::npos) return IsDrive(path) ? path.substr(2) : path;
  return path.substr(sep + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const std::size_t sep = LastSeparator(folder);
  if ((sep != std::string::npos && sep + 1 == folder.size()) || (folder.size() == 2 && IsDrive(folder)))
    return folder + name;
  return folder + "\\" + name;
}

// The volume and the file index: the same for every spelling of the folder.
std::string FolderKey(const std::string& folder) {
  const std::optional<std::wstring> wide = text::PathToWide(folder);
  if (!wide) return folder;
  Handle h(CreateFileW(wide->c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.ok() || !GetFileInformationByHandle(h.get(), &info)) return folder;
  char key[64];
  std::snprintf(key, sizeof key, "%08lx:%08lx%08lx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow));
  return key;
}

bool IsMissingFolder(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES && IsMissing(GetLastError());
}

// "C:name" counts too: it names the folder of that drive, never one beside the current directory.
bool IsAbsoluteName(const std::string& name) {
  return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || IsDrive(name);
}

std::string Absolute(const std::string& path) {
  const std::wstring wide = Wide(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n + 1);
    n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) Fail("cannot name the current folder for", path, GetLastError());
  full.resize(n);
  // A folder the code page of paths cannot name is left to the system: the path stays relative.
  return text::WideToPath(full).value_or(path);
}

// A directory the code page of paths cannot name is left to the system: the path is
// then relative to it.
std::string CurrentFolder() {
  CountCurrentFolderQuery();
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring cwd(n, L'\0');
  n = n == 0 ? 0 : GetCurrentDirectoryW(n, cwd.data());
  if (n == 0 || n >= cwd.size()) return ".";
  cwd.resize(n);
  if (cwd.back() == L'\\') cwd.pop_back();  // a drive's root, "C:\"
  return text::WideToPath(cwd).value_or(".");
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  CountOpen(path);
  // Opening follows a symbolic link to its file; Windows files have no owner
  // that a link could lead away from.
  Handle h(Open(Wide(path), GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
  if (!h.ok()) {
    const DWORD err = GetLastError();
    if (IsMissing(err) || err == ERROR_DIRECTORY) return std::nullopt;
    Fail("cannot open", path, err);
  }
  return ReadAll(h.get(), RegularFileSize(h.get(), path), path);
}

Examined Examine(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) return {Examined::Kind::Other, false, false};
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return {IsMissing(GetLastError()) ? Examined::Kind::Missing : Examined::Kind::Other, false, false};
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return {Examined::Kind::Link, false, false};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {Examined::Kind::Other, false, false};
  Handle h(CreateFileW(wide->c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.ok() || GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info))
    return {Examined::Kind::Other, false, false};
  Examined e{Examined::Kind::RegularFile, false, info.nNumberOfLinks == 1,
             (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
  e.ownedByUser = OwnedByThisUser(h.get());
  return e;
}

bool SameOwner(const std::string& a, const std::string& b) {
  const std::string owner = OwnerOf(a);
  return !owner.empty() && owner == OwnerOf(b);
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  const std::wstring wide = Wide(path);
  Handle h(
      Open(wide, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
  if (!h.ok()) {
    const DWORD err = GetLastError();
    if (IsMissing(err)) return std::nullopt;
    Fail("cannot open", path, err);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.get(), &info)) Fail("cannot read", path, GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    Fail("will not follow the link", path, ERROR_CANT_ACCESS_FILE);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    Fail("will not use what is not a regular file", path, ERROR_DIRECTORY);
  if (GetFileType(h.get()) != FILE_TYPE_DISK)
    Fail("will not use what is not a regular file", path, ERROR_INVALID_FUNCTION);
  const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > limit) Fail("will not read a file this large", path, ERROR_FILE_TOO_LARGE);
  return ReadAll(h.get(), static_cast<std::size_t>(size), path);
}

SaveTarget ResolveSaveTarget(const std::string& path) {
  const std::wstring wide = Wide(path);
  std::wstring target = wide;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link is saved through: the file it finally names gets the content.
    target = FinalPath(wide, FILE_ATTRIBUTE_NORMAL);
    if (target.empty()) {
      const DWORD err = GetLastError();
      if (IsMissing(err)) Fail("will not create the missing target of the link", path, err);
      Fail("cannot follow the link", path, err);
    }
    if (target == FinalPath(wide, FILE_FLAG_OPEN_REPARSE_POINT))
      Fail("cannot name the file behind the link", path, ERROR_CANT_RESOLVE_FILENAME);
    attributes = GetFileAttributesW(target.c_str());
  }
  const std::string resolved = target == wide ? path : Narrow(target, path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD err = GetLastError();
    if (!IsMissing(err)) Fail("cannot write", path, err);
    return {resolved, false};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail("will not use what is not a regular file", path, ERROR_DIRECTORY);
  if (attributes & FILE_ATTRIBUTE_READONLY) Fail("cannot write the read-only file", path, ERROR_ACCESS_DENIED);
  Handle probe(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!probe.ok()) Fail("cannot write", path, GetLastError());
  if (GetFileType(probe.get()) != FILE_TYPE_DISK)
    Fail("will not use what is not a regular file", path, ERROR_INVALID_FUNCTION);
  // Opened for deleting, as the replacement will open it: a program that holds
  // the file without sharing that is seen here, before any file is replaced.
  // (Without the right to delete it the file is rewritten in place.)
  Handle deletable(CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!deletable.ok() && GetLastError() == ERROR_SHARING_VIOLATION)
    Fail("cannot replace the file another program holds open", path, ERROR_SHARING_VIOLATION);
  return {resolved, true};
}

std::optional<std::string> WriteTemporaryBeside(const SaveTarget& target, std::string_view content) {
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (target.exists) {
    const DWORD old = GetFileAttributesW(Wide(target.path).c_str());
    if (old == INVALID_FILE_ATTRIBUTES) Fail("cannot write", target.path, GetLastError());
    if (old & kKeptAttributes) attributes = old & kKeptAttributes;
  }
  const std::string folder = FolderOf(target.path);
  std::string temp;
  Handle h(INVALID_HANDLE_VALUE);
  DWORD err = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && !h.ok(); ++attempt) {
    temp = InFolder(folder, kTemporaryPrefix + RandomSuffix());
    h.Reset(Open(Wide(temp), GENERIC_WRITE, 0, CREATE_NEW, attributes));
    if (!h.ok()) err = GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
  }
  if (!h.ok()) {
    if (err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT || err == ERROR_DISK_FULL ||
        err == ERROR_HANDLE_DISK_FULL || err == ERROR_NOT_ENOUGH_QUOTA)
      return std::nullopt;
    Fail("cannot create a file beside", target.path, err);
  }
  try {
    WriteAllAt(h.get(), content, target.path);
    if (!Flush(h.get())) Fail("cannot flush", target.path, GetLastError());
    if (!h.Close()) Fail("cannot close", target.path, GetLastError());
  } catch (...) {
    h.Reset(INVALID_HANDLE_VALUE);  // an open file cannot be deleted
    DeleteFileW(Wide(temp).c_str());
    throw;
  }
  return temp;
}

std::string FileBehind(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return Absolute(path);
  const std::wstring target = FinalPath(wide, FILE_ATTRIBUTE_NORMAL);
  return target.empty() ? Absolute(path) : Absolute(Narrow(target, path));
}

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

InPlaceFile::InPlaceFile(const std::string& path)
    : path_(path),
      handle_(reinterpret_cast<std::intptr_t>(
          Open(Wide(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL))) {
  if (AsHandle(handle_) == INVALID_HANDLE_VALUE) Fail("cannot open", path, GetLastError());
}

InPlaceFile::~InPlaceFile() {
  if (AsHandle(handle_) != INVALID_HANDLE_VALUE) CloseHandle(AsHandle(handle_));
}

std::string InPlaceFile::ReadOldBytes() {
  const HANDLE h = AsHandle(handle_);
  std::string old = ReadAll(h, RegularFileSize(h, path_), path_);
  oldLength_ = old.size();
  return old;
}

void InPlaceFile::ReserveSpaceFor(std::size_t size) {
  if (DWORD err = Reserve(AsHandle(handle_), size, static_cast<std::size_t>(oldLength_)))
    Fail("cannot reserve the space to write", path_, err);
}

void InPlaceFile::WriteFromStart(std::string_view bytes) { WriteAllAt(AsHandle(handle_), bytes, path_); }

void InPlaceFile::SetLength(std::size_t size) {
  if (!SetSize(AsHandle(handle_), size)) Fail("cannot write", path_, GetLastError());
}

void InPlaceFile::FlushToDisk() {
  if (!Flush(AsHandle(handle_))) Fail("cannot flush", path_, GetLastError());
}

bool InPlaceFile::GiveBackOldLength() {
  const HANDLE h = AsHandle(handle_);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(oldLength_);
  return SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h) && FlushFileBuffers(h);
}

void InPlaceFile::Close() {
  const HANDLE h = AsHandle(handle_);
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  if (!CloseHandle(h)) Fail("cannot close", path_, GetLastError());
}

std::optional<std::string> ReadOwnRecordFile(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide || GetFileAttributesW(wide->c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  Handle h(Open(*wide, GENERIC_READ | READ_CONTROL, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!h.ok()) {
    if (IsMissing(GetLastError())) return std::nullopt;
    Fail("cannot read the undo record", path, GetLastError());
  }
  if (!IsOwnPlainFile(h.get())) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > 2 * kMaxFileSize)
    return std::nullopt;
  return ReadAll(h.get(), static_cast<std::size_t>(size.QuadPart), path);
}

void PutBackOldBytes(const std::string& file, const undo::Record& record) {
  Handle h(Open(Wide(file), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!h.ok()) {
    if (IsMissing(GetLastError())) return;  // removed since: nothing to undo
    Fail("cannot undo the interrupted rewrite of", file, GetLastError());
  }
  const std::string now = ReadAll(h.get(), RegularFileSize(h.get(), file), file);
  if (now == record.oldBytes || undo::IsNewContent(record, now)) return;
  WriteAllAt(h.get(), record.oldBytes, file);
  if (!SetSize(h.get(), record.oldBytes.size())) Fail("cannot undo the interrupted rewrite of", file, GetLastError());
  if (!Flush(h.get())) Fail("cannot flush", file, GetLastError());
}

bool WriteNewFileExclusively(const std::string& path, std::string_view content, std::string& reason) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) return false;
  Handle h(Open(*wide, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN));
  if (!h.ok()) {
    reason = SystemMessage(GetLastError());
    return false;
  }
  try {
    WriteAllAt(h.get(), content, path);
    if (!Flush(h.get())) Fail("cannot flush", path, GetLastError());
    if (!h.Close()) Fail("cannot close", path, GetLastError());
  } catch (...) {
    h.Reset(INVALID_HANDLE_VALUE);  // an open file cannot be deleted
    DeleteFileW(wide->c_str());
    throw;
  }
  return true;
}

void RemoveUndoRecordFile(const std::string& path) {
  if (!Delete(Wide(path))) Fail("cannot remove the undo record", path, GetLastError());
}

void DiscardFile(const std::string& path) {
  if (const std::optional<std::wstring> wide = text::PathToWide(path)) DeleteFileW(wide->c_str());
}

std::optional<std::string> StateFolder(bool create) {
  std::vector<wchar_t> base(MAX_PATH);
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
  if (n >= base.size()) {
    base.resize(n + 1);
    n = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
  }
  if (n == 0 || n >= base.size()) return std::nullopt;
  const std::wstring folder = std::wstring(base.data(), n) + L"\\VelkoCustmLib";
  if (create) CreateDirectoryW(folder.c_str(), nullptr);  // an existing one is checked below
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return std::nullopt;
  return text::WideToPath(folder);
}

bool RenameOver(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from);
  const std::wstring target = Wide(to);
  if (Injected()) Fail("cannot replace", to, GetLastError());
  // ReplaceFileW keeps the replaced file's security and creation time; where
  // it cannot (no file there yet, a file system without it), a plain move.
  const DWORD old = GetFileAttributesW(target.c_str());
  bool done = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_REPARSE_POINT) &&
              ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  if (!done) done = MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (done) return true;
  const DWORD err = GetLastError();
  if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES && IsMissing(GetLastError())) return false;
  Fail("cannot replace", to, err);
}

bool RemoveFile(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  return wide && Delete(*wide);
}

void SyncFolder(const std::string& folder) {
  const std::optional<std::wstring> wide = text::PathToWide(folder);
  if (!wide) return;
  Handle dir(Open(*wide, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  if (!dir.ok() || !Flush(dir.get())) {
    // many file systems cannot flush a folder; the moves were written through
  }
}

std::vector<std::string> StaleTemporaries(const std::string& folder) {
  std::vector<std::string> stale;
  const std::optional<std::wstring> dir = text::PathToWide(InFolder(folder, kTemporaryPrefix));
  if (!dir) return stale;
  // By this machine's clock, never by another file's time.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER before;
  before.LowPart = now.dwLowDateTime;
  before.HighPart = now.dwHighDateTime;
  before.QuadPart -= static_cast<ULONGLONG>(kTemporaryStaleAfter.count()) * 10000000ull;  // 100 ns units
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW((*dir + L"*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return stale;
  do {
    const std::optional<std::string> name = text::WideToPath(entry.cFileName);
    if (!name || !IsTemporaryName(*name)) continue;  // also a short name's match
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    ULARGE_INTEGER written;
    written.LowPart = entry.ftLastWriteTime.dwLowDateTime;
    written.HighPart = entry.ftLastWriteTime.dwHighDateTime;
    if (written.QuadPart >= before.QuadPart) continue;
    const std::string path = InFolder(folder, *name);
    Handle h(CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (h.ok() && IsOwnPlainFile(h.get())) stale.push_back(path);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return stale;
}

FolderLock LockFolder(const std::string& folder) {
  // Windows keeps no lock on a folder: the lock is on a file in it, which
  // holds for every process that reaches the folder, on any machine.
  const std::optional<std::wstring> dir = text::PathToWide(folder);
  if (!dir) return {0, true};  // the save's own steps report the name
  const DWORD attributes = GetFileAttributesW(dir->c_str());
  if ((attributes == INVALID_FILE_ATTRIBUTES && IsMissing(GetLastError())) ||
      (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)))
    return {0, true};  // the save's own steps report a folder that is not there
  const std::string path = InFolder(folder, kLockFileName);
  const std::wstring wide = Wide(path);
  // Never through a link; hidden, as the host's files are what the user looks for.
  bool exclusive = true;
  Handle h(Open(wide, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_ALWAYS,
                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT));
  if (!h.ok() && (GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_WRITE_PROTECT)) {
    // Not this user's to make or to write: a shared lock on it, or none to be
    // had (missing, or not this user's to open at all).
    exclusive = false;
    h.Reset(Open(wide, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    if (!h.ok() && (IsMissing(GetLastError()) || GetLastError() == ERROR_ACCESS_DENIED)) return {};
  }
  if (!h.ok()) Fail("cannot lock the folder with the file", path, GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || info.nNumberOfLinks != 1)
    Fail("will not lock the folder with what is not a plain file", path, ERROR_INVALID_FUNCTION);
  const auto deadline = std::chrono::steady_clock::now() + LockWait();
  while (!LockFirstByte(h.get(), exclusive)) {
    const DWORD err = GetLastError();
    if (err != ERROR_LOCK_VIOLATION && err != ERROR_SHARING_VIOLATION) Fail("cannot lock the folder", folder, err);
    if (std::chrono::steady_clock::now() > deadline)
      throw FolderInUse("the folder stays in use by another program \"" + folder + "\": " + SystemMessage(err));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {reinterpret_cast<LockHandle>(h.Release()), exclusive};
}

void UnlockFolder(const FolderLock& lock) {
  if (lock.handle == 0) return;
  HANDLE h = reinterpret_cast<HANDLE>(lock.handle);
  OVERLAPPED at{};
  UnlockFileEx(h, 0, 1, 0, &at);  // at once: a closed handle's lock may linger a while
  CloseHandle(h);
}

}  // namespace velko::store::fs

namespace velko::store {

bool IsExistingFile(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateEmptyFile(const std::string& path) {
  const std::optional<std::wstring> wide = text::PathToWide(path);
  if (!wide) return false;
  // Exclusive and not through a link: a dangling link's target is never made.
  HANDLE h = CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE) return CloseHandle(h) != 0;
  if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // Something is there: true for a regular file, also one reached through a link.
  fs::Handle existing(CreateFileW(wide->c_str(), 0, fs::kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  return existing.ok() && GetFileType(existing.get()) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(existing.get(), &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velko::store
