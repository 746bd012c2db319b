#pragma once
// Runs the built velko-settings in a folder of its own and keeps what it
// printed; the folder's files can be compared byte for byte before and after.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace velko::cli::testing {

// A file that is missing or cannot be opened gives an empty string, just as an empty file does;
// Files() is the way to tell the two apart.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Fixture(const std::string& relative) { return ReadBytes(std::string(VELKO_FIXTURES) + "/" + relative); }

struct Result {
  int status = -1;  // the exit status; -1 when the program did not exit normally (a crash)
  std::string out, err;
};

// A fresh folder for the files, and one beside it for the program's output.
class ProgramFolder {
 public:
  ProgramFolder() {
    // mkdtemp writes the unique name over the six X's, so the template has to be a writable array.
    char pattern[] = "/tmp/velko-cli-test-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directory(folder());
  }
  ~ProgramFolder() {
    std::error_code ec;
    // Emptying the folder takes write and search permission on it, so these are given back first.
    // The error codes keep the destructor from throwing.
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  std::string folder() const { return root_ + "/files"; }
  std::string Path(const std::string& name) const { return folder() + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const { WriteBytes(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadBytes(Path(name)); }

  // Every file of the folder with its bytes, but the empty lock file the
  // library keeps where the folder itself takes no lock (always on Windows).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder())) {
      const std::string name = e.path().filename().string();
      const bool lockFile = name == ".velko_lock" && e.file_size() == 0;
      if (e.is_regular_file() && !lockFile) files[name] = ReadBytes(e.path().string());
    }
    return files;
  }

  Result Start(const std::vector<std::string>& args) const {
    const std::string outPath = root_ + "/out", errPath = root_ + "/err";
    Result run;
    run.status = Run(args, outPath, errPath);
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
  }

 private:
#ifdef _WIN32
  // CreateProcessW with the output files as standard output and error. The
  // arguments are quoted as CommandLineToArgvW reads them back.
  static std::wstring Wide(const std::string& s) {
    std::wstring w(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
    return w;
  }
  static std::wstring Quoted(const std::wstring& arg) {
    std::wstring q = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
      if (c == L'\\') {
        ++slashes;
      } else {
        // Backslashes before a quote must be doubled and the quote itself escaped. The run is
        // already copied, so one more than its length is added: one backslash and a quote become
        // three backslashes and a quote.
        if (c == L'"') q.append(slashes + 1, L'\\');
        slashes = 0;
      }
      q += c;
    }
    // Backslashes at the end are doubled too, or the last one would escape the closing quote.
    q.append(slashes, L'\\');
    return q + L"\"";
  }
  static HANDLE OutputFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  int Run(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) const {
    const std::wstring program = Wide(VELKO_SETTINGS);
    std::wstring line = Quoted(program);
    for (const std::string& a : args) line += L" " + Quoted(Wide(a));
    HANDLE out = OutputFile(outPath), err = OutputFile(errPath);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = INVALID_HANDLE_VALUE;
    start.hStdOutput = out;
    start.hStdError = err;
    PROCESS_INFORMATION p{};
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        Wide(folder()).c_str(), &start, &p);
    DWORD code = 127;
    if (!started) {
      // Said where the test prints the program's error output.
      const std::string why = "the program could not be started: error " + std::to_string(GetLastError()) + "\n";
      if (err != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(err, why.data(), static_cast<DWORD>(why.size()), &written, nullptr);
      }
    }
    if (started) {
      WaitForSingleObject(p.hProcess, INFINITE);
      GetExitCodeProcess(p.hProcess, &code);
      CloseHandle(p.hThread);
      CloseHandle(p.hProcess);
    }
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    return code >= 0xC0000000u ? -1 : static_cast<int>(code);  // an exception code: a crash
  }
#else
  int Run(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) const {
    pid_t pid = fork();
    if (pid == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // _exit ends the child without running the exit handlers or flushing the stream buffers that
      // fork copied from the test process.
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder().c_str()) != 0) _exit(127);
      std::vector<char*> argv{const_cast<char*>(VELKO_SETTINGS)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      // The child has already changed folder, so a relative VELKO_SETTINGS would be looked up in
      // the files folder. execv returns only when it fails.
      execv(VELKO_SETTINGS, argv.data());
      _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
#endif

  std::string root_;
};

}  // namespace velko::cli::testing
