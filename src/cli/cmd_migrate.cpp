// velko-settings migrate [--dry-run]: the version check and migration the
// dialog runs when it opens, on the real files or on private copies.
#include <optional>

#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"
#include "cli/unified_diff.h"
#include "store/file_io.h"
#include "store/migration.h"
#include "store/settings_store.h"

namespace velko::cli {
namespace {

void PrintSteps(std::ostream& out, int code) {
  for (const store::MigrationStep& s : store::MigrationSteps())
    if (code <= s.LastCode) out << "  " << s.Name << ": " << s.Effect << '\n';
}

// The version a code stands for, as the output names it.
const char* VersionName(int code) {
  const char* text = store::VersionText(code);
  return text ? text : "no version";
}

// Code 0, -1, a version that could not be read and missing files end the
// command before any migration.
std::optional<int> Precheck(const Options& o, int code, std::ostream& out, std::ostream& err) {
  if (code == store::kVersionUnread) {  // the reason is on the box's line
    err << "velko-settings: " << o.files.PropIniFileName << ": the version could not be read; nothing migrated\n";
    return kExitTrouble;
  }
  if (code == 0) {
    out << o.files.PropIniFileName << ": already " << store::kCurrentVersion << ", nothing to do\n";
    return kExitOk;
  }
  if (code == -1) {
    err << "velko-settings: " << o.files.PropIniFileName
        << ": the version is none the program knows; left as it is (the dialog reads it without migration)\n";
    return kExitProblem;
  }
  return std::nullopt;
}

}  // namespace

int RunMigrate(const Options& o, std::ostream& out, std::ostream& err) {
  for (const std::string* name : {&o.files.PropIniFileName, &o.files.UnusedIniFileName}) {
    if (!store::FileExists(*name)) {
      err << "velko-settings: " << *name << ": no such file (the dialog migrates only when both property files exist)\n";
      return kExitTrouble;
    }
    try {
      (void)store::ReadWholeFile(store::FilePath(*name));
    } catch (const std::exception& e) {
      err << "velko-settings: " << e.what() << "\n";
      return kExitTrouble;
    }
  }
  const std::vector<std::string> names{o.files.UnusedIniFileName, o.files.PropIniFileName};
  if (o.dryRun) {
    ScratchFolder scratch(names);
    std::vector<std::optional<std::string>> before;
    for (const std::string& n : names) before.push_back(store::ReadWholeFile(store::FilePath(n)));
    CurrentFolder inside(scratch.path());
    const int code = store::CheckPropIniVersion(o.files);
    if (auto done = Precheck(o, code, out, err)) return *done;
    if (!store::ChangePropIniVersion(o.files, code)) {
      err << "velko-settings: the migration failed; nothing would be saved\n";
      return kExitProblem;
    }
    out << o.files.PropIniFileName << ": from " << VersionName(code) << " to " << store::kCurrentVersion
        << " the migration would run\n";
    PrintSteps(out, code);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::optional<std::string> after = scratch.Bytes(names[k]);
      out << UnifiedDiff(SplitLines(Utf8(before[k].value_or(""))), SplitLines(Utf8(after.value_or(""))), "a/" + names[k],
                         "b/" + names[k]);
    }
    return kExitOk;
  }
  const int code = store::CheckPropIniVersion(o.files);
  if (auto done = Precheck(o, code, out, err)) return *done;
  try {
    if (!store::ChangePropIniVersion(o.files, code)) {
      err << "velko-settings: the migration failed; both files are unchanged\n";
      return kExitProblem;
    }
  } catch (const std::exception& e) {
    // A failed save leaves that file whole; the property file is saved last,
    // so it keeps its old version and the migration can run again.
    err << "velko-settings: " << e.what() << "\n";
    return kExitProblem;
  }
  out << o.files.PropIniFileName << ": migrated from " << VersionName(code) << " to " << store::kCurrentVersion << "\n";
  PrintSteps(out, code);
  return kExitOk;
}

}  // namespace velko::cli
