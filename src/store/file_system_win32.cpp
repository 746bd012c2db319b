// The file-system steps on Windows, and the file helpers of file_io.h that are
// a single system call. Names are code page 932 bytes, given to the wide API
// as UTF-16, so Shift-JIS names work whatever the system's ANSI code page.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <random>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"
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
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) Fail("cannot use the file name", path, ERROR_INVALID_NAME);
  return *wide;
}

std::string Narrow(const std::wstring& path) {
  std::optional<std::string> narrow = text::WideToCp932(path);
  if (!narrow) throw report::Failure("a file name has no code page 932 form");
  return *narrow;
}

// The test seam's errno values as the Windows errors the same failure gives.
DWORD WindowsError(int err) {
  switch (err) {
    case ENOSPC: return ERROR_DISK_FULL;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EROFS: return ERROR_WRITE_PROTECT;
    default: return ERROR_WRITE_FAULT;
  }
}

// Counts one step of the test seam; true (with the last error set) when armed.
bool Injected() {
  if (int err = Step()) {
    SetLastError(WindowsError(err));
    return true;
  }
  return false;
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
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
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

HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (Injected()) return INVALID_HANDLE_VALUE;
  return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

bool IsMissing(DWORD err) {
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_DIRECTORY;
}

// The full path of the file the handle names; empty when the system cannot name it.
std::wstring FinalPath(const std::wstring& path, DWORD flags) {
  Handle h(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  if (!h.ok()) return {};
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  }
  if (n == 0 || n >= final.size()) return {};
  final.resize(n);
  if (final.rfind(L"\\\\?\\", 0) == 0) final.erase(0, 4);
  return final;
}

// A symbolic link is saved through: the file it finally names gets the content
// and the link stays. nullopt: a link whose file cannot be named (dangling).
std::optional<std::wstring> ResolveLinks(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  std::wstring followed = FinalPath(path, FILE_ATTRIBUTE_NORMAL);
  if (followed.empty()) return std::nullopt;
  return followed;
}

// Only a file on a disk: not a folder, a pipe, a console or a device.
void CheckRegular(HANDLE h, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    Fail("will not use what is not a regular file", path, ERROR_INVALID_FUNCTION);
}

std::string ReadAll(HANDLE h, const std::string& path) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) Fail("cannot read", path, GetLastError());
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxFileSize)
    Fail("will not read a file over 64 MiB", path, ERROR_FILE_TOO_LARGE);
  std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    if (Injected() || !ReadFile(h, content.data() + done, chunk, &n, nullptr)) Fail("cannot read", path, GetLastError());
    if (n == 0) break;  // shrank meanwhile
    done += n;
  }
  content.resize(done);
  return content;
}

void WriteAll(HANDLE h, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD written = 0;
    if (Injected() || !WriteFile(h, content.data() + done, chunk, &written, nullptr))
      Fail("cannot write", path, GetLastError());
    if (written == 0) Fail("cannot write", path, ERROR_WRITE_FAULT);
    done += written;
  }
}

void Flush(HANDLE h, const std::string& path) {
  if (Injected() || !FlushFileBuffers(h)) Fail("cannot flush", path, GetLastError());
}

std::wstring RandomSuffix() {
  static const wchar_t kChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 rng{std::random_device{}()};
  std::wstring s(6, L'x');
  for (wchar_t& c : s) c = kChars[rng() % (sizeof kChars / sizeof kChars[0] - 1)];
  return s;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  // Code page 932 trail bytes can be 0x5C: the separator is found in UTF-16.
  const std::wstring wide = Wide(path);
  const std::size_t sep = wide.find_last_of(L"\\/");
  if (sep == std::wstring::npos) return ".";
  if (sep == 0 || (sep == 2 && wide[1] == L':')) return Narrow(wide.substr(0, sep + 1));
  return Narrow(wide.substr(0, sep));
}

std::string InFolder(const std::string& folder, const std::string& name) {
  // A root ("C:\\") already ends with its separator; a trail byte 0x5C does not count.
  const std::wstring wide = Wide(folder);
  if (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) return folder + name;
  return folder + "\\" + name;
}

std::string BaseName(const std::string& path) {
  const std::wstring wide = Wide(path);
  const std::size_t sep = wide.find_last_of(L"\\/");
  return sep == std::wstring::npos ? path : Narrow(wide.substr(sep + 1));
}

std::string Absolute(const std::string& path) {
  const std::wstring wide = Wide(path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  n = n == 0 ? 0 : GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) Fail("cannot name the current folder for", path, GetLastError());
  full.resize(n);
  // A folder code page 932 cannot name is left to the system: the path stays relative.
  return text::WideToCp932(full).value_or(path);
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  const std::optional<std::wstring> target = ResolveLinks(Wide(path));
  if (!target) return std::nullopt;
  Handle h(Open(*target, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
  if (!h.ok()) {
    const DWORD err = GetLastError();
    if (IsMissing(err)) return std::nullopt;
    Fail("cannot open", path, err);
  }
  CheckRegular(h.get(), path);
  return ReadAll(h.get(), path);
}

SaveTarget ResolveSaveTarget(const std::string& path) {
  const std::optional<std::wstring> target = ResolveLinks(Wide(path));
  if (!target) Fail("will not create the missing target of the link", path, ERROR_FILE_NOT_FOUND);
  const DWORD attributes = GetFileAttributesW(target->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD err = GetLastError();
    if (!IsMissing(err) || err == ERROR_DIRECTORY) Fail("cannot write", path, err);
    return {Narrow(*target), false};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail("will not use what is not a regular file", path, ERROR_ACCESS_DENIED);
  if (attributes & FILE_ATTRIBUTE_READONLY) Fail("cannot write the read-only file", path, ERROR_ACCESS_DENIED);
  // Writable, and replaceable: a program that holds the file open without
  // letting it be deleted would stop the renames half-way, so the set stops here.
  Handle probe(CreateFileW(target->c_str(), GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!probe.ok()) Fail("cannot write", path, GetLastError());
  CheckRegular(probe.get(), path);
  return {Narrow(*target), true};
}

std::optional<std::string> WriteTemporaryBeside(const SaveTarget& target, std::string_view content) {
  const std::wstring folder = Wide(FolderOf(target.path));
  const std::wstring prefix = Wide(kTemporaryPrefix);
  std::wstring temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  DWORD err = 0;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = Wide(InFolder(Narrow(folder), Narrow(prefix + RandomSuffix())));
    raw = Open(temp, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    err = GetLastError();
    if (raw == INVALID_HANDLE_VALUE && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
  }
  if (raw == INVALID_HANDLE_VALUE) {
    if (err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT || err == ERROR_DISK_FULL ||
        err == ERROR_HANDLE_DISK_FULL)
      return std::nullopt;
    Fail("cannot create a file beside", target.path, err);
  }
  Handle h(raw);
  try {
    WriteAll(h.get(), content, target.path);
    Flush(h.get(), target.path);
    if (!h.Close()) Fail("cannot close", target.path, GetLastError());
    if (target.exists) {
      // The attributes a person set stay (best effort: wine keeps none).
      const DWORD old = GetFileAttributesW(Wide(target.path).c_str());
      const DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
      if (old != INVALID_FILE_ATTRIBUTES && (old & kept)) SetFileAttributesW(temp.c_str(), old & kept);
    }
  } catch (...) {
    if (h.ok()) h.Close();  // an open file cannot be deleted
    DeleteFileW(temp.c_str());
    throw;
  }
  return Narrow(temp);
}

void RewriteInPlace(const std::string& path, std::string_view content) {
  Handle h(Open(Wide(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!h.ok()) Fail("cannot open", path, GetLastError());
  CheckRegular(h.get(), path);
  const std::string old = ReadAll(h.get(), path);
  auto seekTo = [&](std::size_t at) {
    LARGE_INTEGER where{};
    where.QuadPart = static_cast<LONGLONG>(at);
    return SetFilePointerEx(h.get(), where, nullptr, FILE_BEGIN) != 0;
  };
  // The space first: growing the file to its new size before a byte changes.
  if (content.size() > old.size()) {
    if (Injected() || !seekTo(content.size()) || !SetEndOfFile(h.get())) {
      const DWORD err = GetLastError();
      if (seekTo(old.size())) SetEndOfFile(h.get());
      Fail("cannot reserve the space to write", path, err);
    }
  }
  try {
    if (!seekTo(0)) Fail("cannot write", path, GetLastError());
    WriteAll(h.get(), content, path);
    if (Injected() || !SetEndOfFile(h.get())) Fail("cannot write", path, GetLastError());
    Flush(h.get(), path);
  } catch (...) {
    // The old bytes fit the space they had: put them back.
    DWORD written = 0;
    if (seekTo(0) && WriteFile(h.get(), old.data(), static_cast<DWORD>(old.size()), &written, nullptr)) {
      SetEndOfFile(h.get());
      FlushFileBuffers(h.get());
    }
    throw;
  }
  if (!h.Close()) Fail("cannot close", path, GetLastError());
}

bool RenameOver(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = Wide(from);
  if (!Injected() && MoveFileExW(wideFrom.c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD err = GetLastError();
  if (IsMissing(err) && GetFileAttributesW(wideFrom.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  Fail("cannot replace", to, err);
}

bool RemoveFile(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  return wide && !Injected() && DeleteFileW(wide->c_str());
}

void SyncFolder(const std::string&) {
  // Windows flushes a rename made with MOVEFILE_WRITE_THROUGH before it returns.
}

std::vector<std::string> StaleTemporaries(const std::string& folder, const std::string& reference) {
  std::vector<std::string> stale;
  WIN32_FILE_ATTRIBUTE_DATA ref{};
  std::optional<std::wstring> wideFolder = text::Cp932ToWide(folder);
  std::optional<std::wstring> wideReference = text::Cp932ToWide(reference);
  if (!wideFolder || !wideReference ||
      !GetFileAttributesExW(wideReference->c_str(), GetFileExInfoStandard, &ref))
    return stale;
  const std::wstring pattern = *wideFolder + L"\\" + Wide(kTemporaryPrefix) + L"*";
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return stale;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (CompareFileTime(&entry.ftLastWriteTime, &ref.ftLastWriteTime) >= 0) continue;
    if (std::optional<std::string> name = text::WideToCp932(entry.cFileName)) stale.push_back(InFolder(folder, *name));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return stale;
}

LockHandle LockFolder(const std::string& folder) {
  // A named mutex per folder (the full path, case folded): nothing is added
  // to the host's folder, and a process that ends releases it.
  std::wstring name = Wide(Absolute(folder));
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::replace(name.begin(), name.end(), L'\\', L'/');
  name = L"Local\\velko_settings_" + name.substr(0, 200);
  if (Injected()) return 0;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) return 0;
  const DWORD waited = WaitForSingleObject(mutex, 10000);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    Fail("the folder stays in use by another program", folder, ERROR_LOCK_VIOLATION);
  }
  return reinterpret_cast<LockHandle>(mutex);
}

void UnlockFolder(LockHandle lock) {
  if (lock == 0) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(lock);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace velko::store::fs

namespace velko::store {

bool IsExistingFile(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateEmptyFile(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return false;
  // Exclusive: a dangling link's target is never made.
  fs::Handle h(CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
  if (h.ok()) return h.Close();
  return GetLastError() == ERROR_FILE_EXISTS && IsExistingFile(path);
}

}  // namespace velko::store
