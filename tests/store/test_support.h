#pragma once
// Shared helpers of the store tests: a fresh current directory per test, a
// recording message-box port, file helpers and the default snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/error_report.h"
#include "report/message_box.h"
#include "store/ini_document.h"
#include "store/settings_store.h"

namespace velko::store::testing {

// What FilePath puts between the current directory and a name.
#ifdef _WIN32
inline const std::string kPathSeparator = "\\";
#else
inline const std::string kPathSeparator = "/";
#endif

// UTF-8 -> code page 932.
std::string S(const std::string& utf8);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The bytes of tests/fixtures/<relative>.
std::string Fixture(const std::string& relative);
// Code page 932 text of "\n"-separated UTF-8 lines, each ended by CR LF.
std::string CrLf(const std::string& utf8Lines);

struct RecordingPort : report::MessageBoxPort {
  std::vector<report::MessageBoxRequest> shown;
  report::Answer Show(const report::MessageBoxRequest& r) override {
    shown.push_back(r);
    return report::Answer::Ok;
  }
};

// Runs each test in a fresh temporary directory (the store's paths come
// from the current directory) with a recording port installed.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  FileNames files_{"prop.ini", "unused.ini", "dir.ini"};
  RecordingPort port_;
  std::string dir_;

 private:
  std::string previous_;
  report::ScopedMessageBoxPort* scope_ = nullptr;
};

// The snapshot of a freshly built dialog: sheets in Tag order with the
// DetailPages names, each listing the PropItems of its item section ticked;
// the unused list in table order.
PropSnapshot DefaultPropSnapshot(const Tables& t);
// Sheets in Tag order with the DirPages names; rows = the columns of each
// page ticked as stored, with the alignment text of their code.
DirSnapshot DefaultDirSnapshot(const Tables& t);

}  // namespace velko::store::testing
