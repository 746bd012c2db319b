#pragma once
// Runs the built velko-settings in a folder of its own and keeps what it
// printed; the folder's files can be compared byte for byte before and after.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace velko::cli::testing {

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
    char pattern[] = "/tmp/velko-cli-test-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directory(folder());
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  std::string folder() const { return root_ + "/files"; }
  std::string Path(const std::string& name) const { return folder() + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const { WriteBytes(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadBytes(Path(name)); }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder()))
      if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
  }

  Result Start(const std::vector<std::string>& args) const {
    const std::string outPath = root_ + "/out", errPath = root_ + "/err";
    pid_t pid = fork();
    if (pid == 0) {
      int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder().c_str()) != 0) _exit(127);
      std::vector<char*> argv{const_cast<char*>(VELKO_SETTINGS)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VELKO_SETTINGS, argv.data());
      _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Result run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
  }

 private:
  std::string root_;
};

}  // namespace velko::cli::testing
