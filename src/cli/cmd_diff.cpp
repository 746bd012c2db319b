// velko-settings diff: the user's sections against what the Default_
// sections would make of them, found by running the reset on copies.
#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"
#include "cli/unified_diff.h"
#include "lists/shown_lists.h"
#include "store/ini_document.h"
#include "store/settings_store.h"

namespace velko::cli {
namespace {

// The lines view of the sections the user's settings live in (UTF-8).
std::vector<std::string> UserSections(const std::string& bytes) {
  std::vector<std::string> lines;
  bool keep = false;
  for (const std::string& line : store::IniDocument(bytes).Lines()) {
    if (!line.empty() && line.front() == '[') {
      const std::string name = line.substr(1, line.size() - 2);
      keep = name.find("Default") == std::string::npos && name != "Property_Version";
    }
    if (keep) lines.push_back(Utf8(line));
  }
  return lines;
}

}  // namespace

int RunDiff(const Options& o, std::ostream& out, std::ostream& err) {
  const store::FileNames& f = o.files;
  const std::vector<std::string> names{f.PropIniFileName, f.UnusedIniFileName, f.DirIniFileName};
  ScratchFolder scratch(names);
  CurrentFolder inside(scratch.path());
  lists::ShownLists shown = lists::ReadShownLists(f);
  store::Tables& t = shown.Tables;
  if (!shown.Read) {
    err << "velko-settings: the files cannot be read as the dialog reads them\n";
    return kExitTrouble;
  }
  std::vector<std::optional<std::string>> user;
  for (const std::string& n : names) user.push_back(scratch.Bytes(n));
  store::RestorePropTables(t);
  store::RestoreDirTables(t);
  bool written = true;
  // One file of the pair is enough: the dialog reads it beside a missing one.
  if (store::FileExists(f.PropIniFileName) || store::FileExists(f.UnusedIniFileName))
    written = store::SetPropIni(f, t, lists::Snapshot(lists::BuildPropLists(t)));
  if (store::FileExists(f.DirIniFileName)) written = store::SetDirIni(f, t, lists::Snapshot(lists::BuildDirLists(t))) && written;
  if (!written) return kExitTrouble;
  bool differ = false;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!user[k]) continue;  // a missing file is the defaults
    const std::string d = UnifiedDiff(UserSections(scratch.Bytes(names[k]).value_or("")), UserSections(*user[k]),
                                      names[k] + " (Default_ sections)", names[k] + " (user's sections)");
    differ = differ || !d.empty();
    out << d;
  }
  return differ ? kExitProblem : kExitOk;
}

}  // namespace velko::cli
