// velko-settings defaults [--force]: what the dialog's close without edits
// writes (missing files get the built-in defaults), and with --force what
// its Default buttons and OK write into the files that exist.
#include <sstream>

#include "cli/commands.h"
#include "lists/page_lists.h"
#include "store/settings_store.h"

namespace velko::cli {
namespace {

// What OK hands to the writers for lists just built from the tables.
using lists::BuildDirLists;
using lists::BuildPropLists;
using lists::Snapshot;

// The property pair: a file that counts as missing -> made whole as the
// close writes it; present and forced -> the user's sections from the
// Default_ ones.
bool WriteProp(const store::FileNames& files, bool force, store::Tables& t, std::ostream& out) {
  const std::string names = files.PropIniFileName + ", " + files.UnusedIniFileName;
  if (store::PropFileCountsAsMissing(files)) {
    // As the close does: the present file is read, the missing one made.
    if (!store::GetPropIni(files, t) || !store::CreateMissingPropFiles(files, t, Snapshot(BuildPropLists(t))))
      return false;
    out << names << ": written from the built-in defaults\n";
    return true;
  }
  if (!force) return true;
  if (!store::GetPropIni(files, t)) return false;
  store::RestorePropTables(t);
  if (!store::SetPropIni(files, t, Snapshot(BuildPropLists(t)))) return false;
  out << names << ": the user's sections reset to the Default_ sections\n";
  return true;
}

bool WriteDir(const store::FileNames& files, bool force, store::Tables& t, std::ostream& out) {
  if (store::DirFileCountsAsMissing(files)) {
    if (!store::GetDirIni(files, t) || !store::CreateMissingDirFile(files, t, Snapshot(BuildDirLists(t))))
      return false;
    out << files.DirIniFileName << ": written from the built-in defaults\n";
    return true;
  }
  if (!force) return true;
  if (!store::GetDirIni(files, t)) return false;
  store::RestoreDirTables(t);
  if (!store::SetDirIni(files, t, Snapshot(BuildDirLists(t)))) return false;
  out << files.DirIniFileName << ": the user's sections reset to the Default_ sections\n";
  return true;
}

}  // namespace

int RunDefaults(const Options& o, std::ostream& out, std::ostream& err) {
  store::Tables tables;
  std::ostringstream done;
  bool ok = true;
  try {
    ok = WriteProp(o.files, o.force, tables, done);
  } catch (const std::exception& e) {
    // a failed save of the migration that the reading runs
    err << "velko-settings: " << e.what() << "\n";
    ok = false;
  }
  ok = WriteDir(o.files, o.force, tables, done) && ok;
  out << (done.str().empty() ? std::string("nothing to create: the three files exist\n") : done.str());
  if (!ok) {
    err << "velko-settings: not every file could be written; those that failed are as they were\n";
    return kExitProblem;
  }
  return kExitOk;
}

}  // namespace velko::cli
