// File access on Windows: names are code page 932 bytes, given to the wide
// API as UTF-16, so Shift-JIS names work whatever the system's ANSI code page.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "report/error_report.h"
#include "store/file_io.h"
#include "text/wide_win32.h"

namespace velko::store {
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

// Closes the handle when it goes out of scope unless it was closed with Close().
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE h) {
    if (ok()) CloseHandle(h_);
    h_ = h;
  }
  HANDLE get() const { return h_; }
  bool Close() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring Folder(const std::wstring& path) {
  std::size_t sep = path.find_last_of(L"\\/");
  if (sep == std::wstring::npos) return L".";
  if (sep == 0 || (sep == 2 && path[1] == L':')) return path.substr(0, sep + 1);
  return path.substr(0, sep);
}

// The full path of the open file; empty when the system cannot name it.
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
  return final;
}

// A symbolic link is saved through: the file it finally names gets the
// content and the link stays. nullopt: a link whose file cannot be named.
std::optional<std::wstring> ResolveLinks(const std::wstring& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  std::wstring followed = FinalPath(path, FILE_ATTRIBUTE_NORMAL);
  if (followed.empty() || followed == FinalPath(path, FILE_FLAG_OPEN_REPARSE_POINT)) return std::nullopt;
  return followed;
}

void WriteAll(HANDLE h, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(h, content.data() + done, chunk, &written, nullptr)) Fail("cannot write", path, GetLastError());
    if (written == 0) Fail("cannot write", path, ERROR_WRITE_FAULT);
    done += written;
  }
}

// Writes, flushes and closes; the handle is closed also when this throws.
void WriteFlushClose(Handle& h, std::string_view content, const std::string& path) {
  WriteAll(h.get(), content, path);
  if (!FlushFileBuffers(h.get())) Fail("cannot flush", path, GetLastError());
  if (!h.Close()) Fail("cannot close", path, GetLastError());
}

void WriteInPlace(const std::wstring& target, std::string_view content, const std::string& path) {
  Handle h(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) Fail("cannot open", path, GetLastError());
  WriteFlushClose(h, content, path);
}

// A new file next to the target, named ".velko_save_<pid>_<n>".
std::wstring CreateTemp(const std::wstring& folder, Handle& out, DWORD& err) {
  static std::atomic<unsigned> counter{0};
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = base + L".velko_save_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                        std::to_wstring(counter++);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      out.Reset(h);
      return name;
    }
    err = GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// One file on its way: checked, written to its temporary file, then put in place.
struct PendingSave {
  std::string path;       // as the caller named it, for messages
  std::string_view content;
  std::wstring target;    // the file that gets the content
  bool exists = false;
  DWORD attributes = 0;   // of the old file, given to the new one
  bool inPlace = false;   // a link whose final file is not known: written through
  std::wstring temp;      // empty: written in place (no temporary file could be made)
  std::wstring backup;    // the old content while a set is replaced
  bool replaced = false;
};

// Checks that the target may be replaced: not a folder, not read-only, writable.
PendingSave Check(const std::string& path, std::string_view content) {
  PendingSave p{path, content, {}, false, 0, false, {}, {}, false};
  std::wstring wide = Wide(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  std::optional<std::wstring> target = ResolveLinks(wide, attributes);
  p.inPlace = !target;  // replacing would put a plain file in the link's place
  p.target = target.value_or(wide);
  if (p.target != wide) attributes = GetFileAttributesW(p.target.c_str());
  p.exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!p.exists) return p;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail("cannot write", path, ERROR_ACCESS_DENIED);
  if (attributes & FILE_ATTRIBUTE_READONLY) Fail("cannot write the read-only file", path, ERROR_ACCESS_DENIED);
  p.attributes = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  Handle probe(CreateFileW(p.target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!probe.ok()) Fail("cannot write", path, GetLastError());
  return p;
}

// Writes the content to a temporary file beside the target, flushed and closed.
void WriteTemp(PendingSave& p) {
  if (p.inPlace) return;
  Handle h(INVALID_HANDLE_VALUE);
  DWORD err = ERROR_ACCESS_DENIED;
  p.temp = CreateTemp(Folder(p.target), h, err);
  if (p.temp.empty()) {
    if (p.exists) return;  // the file itself is writable: rewritten in place
    Fail("cannot create", p.path, err);
  }
  try {
    WriteFlushClose(h, p.content, p.path);
  } catch (...) {
    h.Reset(INVALID_HANDLE_VALUE);  // an open file cannot be deleted
    DeleteFileW(p.temp.c_str());
    p.temp.clear();
    throw;
  }
}

// Puts the temporary file in place of the target; with a backup name the old
// content is kept there. An existing file keeps its attributes and security.
bool Replace(const PendingSave& p, const wchar_t* backup) {
  bool done = p.exists && ReplaceFileW(p.target.c_str(), p.temp.c_str(), backup, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                       nullptr, nullptr);
  if (!done && backup && p.exists) return false;  // the old content must stay reachable for the set
  if (!done) done = MoveFileExW(p.temp.c_str(), p.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (done && p.attributes) SetFileAttributesW(p.target.c_str(), p.attributes);  // best effort (wine keeps none)
  return done;
}

void Discard(const std::wstring& file) {
  if (!file.empty()) DeleteFileW(file.c_str());
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  Handle h(CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!h.ok()) {
    DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_DIRECTORY) return std::nullopt;
    Fail("cannot open", path, err);
  }
  std::string content;
  char buffer[65536];
  while (true) {
    DWORD n = 0;
    if (!ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr)) Fail("cannot read", path, GetLastError());
    if (n == 0) break;
    content.append(buffer, n);
  }
  return content;
}

void SaveWholeFile(const std::string& path, std::string_view content) {
  PendingSave p = Check(path, content);
  WriteTemp(p);
  if (p.temp.empty()) {
    WriteInPlace(p.target, content, path);
    return;
  }
  if (!Replace(p, nullptr)) {
    DWORD err = GetLastError();
    Discard(p.temp);
    Fail("cannot replace", path, err);
  }
}

void SaveFilesTogether(const std::vector<FileToSave>& files) {
  std::vector<PendingSave> set;
  set.reserve(files.size());
  try {
    for (const FileToSave& f : files) set.push_back(Check(f.path, f.content));
    for (PendingSave& p : set) WriteTemp(p);
  } catch (...) {
    for (const PendingSave& p : set) Discard(p.temp);
    throw;  // nothing was replaced
  }

  // Every new content is on disk; now each file is put in place, the old
  // content kept until the whole set is in.
  DWORD backupErr = ERROR_ACCESS_DENIED;
  for (std::size_t i = 0; i < set.size(); ++i) {
    PendingSave& p = set[i];
    if (p.temp.empty()) continue;
    if (p.exists) {
      Handle h(INVALID_HANDLE_VALUE);
      p.backup = CreateTemp(Folder(p.target), h, backupErr);
      if (h.ok()) h.Close();
    }
    // Without a backup an old content could not come back: the set stops.
    const bool canReplace = !p.exists || !p.backup.empty();
    if (canReplace && Replace(p, p.backup.empty() ? nullptr : p.backup.c_str())) {
      p.replaced = true;
      continue;
    }
    DWORD err = canReplace ? GetLastError() : backupErr;
    // Back to the old contents: the files replaced so far get them again.
    bool restored = true;
    for (std::size_t j = 0; j <= i; ++j) {
      PendingSave& done = set[j];
      if (done.replaced) {
        restored &= done.exists ? ReplaceFileW(done.target.c_str(), done.backup.c_str(), nullptr,
                                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                                : DeleteFileW(done.target.c_str()) != 0;
      } else {
        Discard(done.backup);
      }
    }
    for (std::size_t j = i; j < set.size(); ++j) Discard(set[j].temp);
    if (!restored) Fail("the files were saved only in part, cannot replace", p.path, err);
    Fail("cannot replace", p.path, err);
  }
  for (const PendingSave& p : set) Discard(p.backup);

  // Files no temporary file could be made for are rewritten in place last.
  bool changed = std::any_of(set.begin(), set.end(), [](const PendingSave& p) { return p.replaced; });
  for (const PendingSave& p : set) {
    if (!p.temp.empty()) continue;
    try {
      WriteInPlace(p.target, p.content, p.path);
    } catch (const report::Failure& f) {
      if (!changed) throw;
      throw report::Failure(std::string("the files were saved only in part: ") + f.what());
    }
    changed = true;
  }
}

bool IsExistingFile(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return false;
  DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateEmptyFile(const std::string& path) {
  std::optional<std::wstring> wide = text::Cp932ToWide(path);
  if (!wide) return false;
  Handle h(CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
  return h.ok() && h.Close();
}

IniDocument LoadIniFile(const std::string& path) {
  std::optional<std::string> content = ReadWholeFile(path);
  return content ? IniDocument(*content) : IniDocument();
}

void SaveIniFile(const IniDocument& doc, const std::string& path) { SaveWholeFile(path, doc.Text()); }

}  // namespace velko::store
