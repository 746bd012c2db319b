// velko-settings set EDIT [+ EDIT...] [--dry-run]: the dialog's gestures on
// its lists, then the save its OK makes, with the same writers; apply's
// save too.
#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/set_edits.h"
#include "cli/text_out.h"
#include "cli/unified_diff.h"
#include "lists/shown_lists.h"
#include "store/file_io.h"
#include "store/settings_store.h"

namespace velko::cli {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

std::vector<std::optional<std::string>> BytesOf(const std::vector<std::string>& names) {
  std::vector<std::optional<std::string>> bytes;
  for (const std::string& n : names) bytes.push_back(store::ReadWholeFile(store::FilePath(n)));
  return bytes;
}

// Reads the files of the current directory as the dialog's show does, makes
// the edits, and saves as its OK does when they changed the lists. Returns
// the exit status; changed tells whether there was anything to save.
int EditAndSave(const store::FileNames& files, const ListsEdit& edit, bool& changed, std::ostream& err) {
  lists::ShownLists shown = lists::ReadShownLists(files);
  if (!shown.Read) {
    err << "velko-settings: the files cannot be read as the dialog reads them; nothing saved\n";
    return kExitProblem;
  }
  const lists::PropLists prop = shown.Prop;
  const lists::DirLists dir = shown.Dir;
  if (const std::string refused = edit(shown); !refused.empty()) {
    err << "velko-settings: " << refused << "; nothing saved\n";
    return kExitTrouble;
  }
  changed = !(shown.Prop == prop && shown.Dir == dir);
  if (!changed) return kExitOk;  // the dialog's OK stays disabled
  // OK saves both sides, each as one set.
  if (!store::SetPropIni(files, shown.Tables, lists::Snapshot(shown.Prop))) return kExitProblem;
  if (!store::SetDirIni(files, shown.Tables, lists::Snapshot(shown.Dir))) return kExitProblem;
  return kExitOk;
}

}  // namespace

int EditListsAndSave(const Options& o, const ListsEdit& edits, const char* unchanged, std::ostream& out,
                     std::ostream& err) {
  const store::FileNames& f = o.files;
  const std::vector<std::string> names{f.PropIniFileName, f.UnusedIniFileName, f.DirIniFileName};
  bool changed = false;
  {
    // On copies first: an edit that is refused leaves every real file as it
    // was. A file the reading itself saves (a migration) counts as a change.
    ScratchFolder scratch(names);
    std::vector<std::optional<std::string>> before, after;
    for (const std::string& n : names) before.push_back(scratch.Bytes(n));
    CurrentFolder inside(scratch.path());
    if (const int status = EditAndSave(f, edits, changed, err); status != kExitOk) return status;
    for (const std::string& n : names) after.push_back(scratch.Bytes(n));
    if (before == after) {
      out << unchanged << '\n';
      return kExitOk;
    }
    if (o.dryRun) {
      for (std::size_t k = 0; k < names.size(); ++k)
        out << UnifiedDiff(SplitLines(Utf8(before[k].value_or(""))), SplitLines(Utf8(after[k].value_or(""))),
                           "a/" + names[k], "b/" + names[k]);
      return kExitOk;
    }
  }
  const std::vector<std::optional<std::string>> before = BytesOf(names);
  if (const int status = EditAndSave(f, edits, changed, err); status != kExitOk) return status;
  const std::vector<std::optional<std::string>> after = BytesOf(names);
  for (std::size_t k = 0; k < names.size(); ++k)
    if (before[k] != after[k]) out << names[k] << ": saved\n";
  return kExitOk;
}

int RunSet(const Options& o, std::ostream& out, std::ostream& err) {
  const std::vector<std::vector<std::string>> edits = SplitEdits(o.words);
  const ListsEdit each = [&](lists::ShownLists& shown) -> std::string {
    for (const std::vector<std::string>& edit : edits)
      if (const std::string refused = ApplyEdit(edit, shown); !refused.empty()) return "set " + Utf8(Joined(edit)) + ": " + refused;
    return {};
  };
  return EditListsAndSave(o, each, "nothing to change: the lists are so already", out, err);
}

}  // namespace velko::cli
