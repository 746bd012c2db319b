#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/error_report.h"

namespace velko::store {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw report::Failure(what + " \"" + path + "\": " + std::strerror(err));
}

std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symlinks to the file that finally gets the content (which may not exist yet).
std::string ResolveLinks(const std::string& path) {
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(p.c_str(), target.data(), target.size());
    if (n < 0) Fail("cannot read the link", p, errno);
    target.resize(static_cast<std::size_t>(n));
    p = (!target.empty() && target[0] == '/') ? target : Folder(p) + "/" + target;
  }
  Fail("cannot resolve the link", path, ELOOP);
}

void WriteAll(int fd, std::string_view content, const std::string& path) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    if (n == 0) Fail("cannot write", path, EIO);
    done += static_cast<std::size_t>(n);
  }
}

void WriteInPlace(const std::string& path, std::string_view content) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  try {
    WriteAll(fd, content, path);
    if (fsync(fd) != 0) Fail("cannot flush", path, errno);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) Fail("cannot close", path, errno);
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  std::string content;
  char buffer[65536];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      Fail("cannot read", path, err);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return content;
}

void SaveWholeFile(const std::string& path, std::string_view content) {
  const std::string target = ResolveLinks(path);
  struct stat st {};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) Fail("cannot write", path, EISDIR);
    if (access(target.c_str(), W_OK) != 0) Fail("cannot write", path, errno);
    if ((st.st_mode & 0222) == 0) Fail("cannot write the read-only file", path, EACCES);
  }
  std::string temp = Folder(target) + "/.velko_save_XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    int err = errno;
    if (exists) {
      WriteInPlace(target, content);
      return;
    }
    Fail("cannot create", path, err);
  }
  try {
    WriteAll(fd, content, path);
    if (fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) Fail("cannot set the mode of", path, errno);
    if (exists && geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // keeping the owner is best effort
    }
    if (fsync(fd) != 0) Fail("cannot flush", path, errno);
    int rc = close(fd);
    fd = -1;
    if (rc != 0) Fail("cannot close", path, errno);
    if (rename(temp.c_str(), target.c_str()) != 0) Fail("cannot replace", path, errno);
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    throw;
  }
  int dir = open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);  // the rename reaches the disk; best effort
    close(dir);
  }
}

void SaveFilesTogether(const std::vector<FileToSave>& files) {
  for (const FileToSave& file : files) SaveWholeFile(file.path, file.content);
}

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CreateEmptyFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return close(fd) == 0;
}

IniDocument LoadIniFile(const std::string& path) {
  std::optional<std::string> content = ReadWholeFile(path);
  return content ? IniDocument(std::move(*content)) : IniDocument();
}

void SaveIniFile(const IniDocument& doc, const std::string& path) { SaveWholeFile(path, doc.Text()); }

}  // namespace velko::store
