#pragma once
// The store tests' fixture: a fresh current directory per test with a
// recording message-box port, and the snapshots of a freshly built dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/error_report.h"
#include "store/ini_document.h"
#include "store/settings_store.h"
#include "support/cp932_text.h"
#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"

namespace velko::store::testing {

using velko::testing::CrLf;
using velko::testing::FixtureBytes;
using velko::testing::ReadBytes;
using velko::testing::RecordingPort;
using velko::testing::Sjis;
using velko::testing::WriteBytes;

// What FilePath puts between the current directory and a name.
#ifdef _WIN32
inline const std::string kPathSeparator = "\\";
#else
inline const std::string kPathSeparator = "/";
#endif

// Runs each test in a fresh temporary directory with a recording port installed.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : scope_(&port_) {}
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  // Both writers with the snapshots of a freshly built dialog.
  void SaveDefaultSnapshots(Tables& t);
  // The three files in the folder are those of tests/fixtures/defaults.
  void ExpectDefaultFiles();

  velko::testing::TempFolder folder_;
  const std::string& dir_ = folder_.path();
  FileNames files_{"prop.ini", "unused.ini", "dir.ini"};
  RecordingPort port_;

 private:
  report::ScopedMessageBoxPort scope_;
};

// The tables of a dialog shown without files: built-in defaults, restored.
Tables DefaultTables();

// The snapshot of a freshly built dialog: sheets in Tag order with the
// DetailPages names, each listing the PropItems of its item section ticked;
// the unused list in table order.
PropSnapshot DefaultPropSnapshot(const Tables& t);
// Sheets in Tag order with the DirPages names; rows = the columns of each
// page ticked as stored, with the alignment text of their code.
DirSnapshot DefaultDirSnapshot(const Tables& t);

}  // namespace velko::store::testing
