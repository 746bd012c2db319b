#pragma once
// The commands. Each works on the files of the current directory,
// prints its results on out (UTF-8) and its failures on err, and returns the
// exit status.
#include <functional>
#include <ostream>
#include <string>

#include "cli/options.h"
#include "lists/shown_lists.h"

namespace velko::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;  // problems found, a difference, or a routine failed
inline constexpr int kExitTrouble = 2;  // bad usage, or a file cannot be read

int RunCheck(const Options& options, std::ostream& out, std::ostream& err);
int RunMigrate(const Options& options, std::ostream& out, std::ostream& err);
int RunShow(const Options& options, std::ostream& out, std::ostream& err);
int RunDefaults(const Options& options, std::ostream& out, std::ostream& err);
int RunDiff(const Options& options, std::ostream& out, std::ostream& err);
// show's text of the files of the current directory, read on copies; read
// tells whether both sides were read.
std::string ListsAsText(const Options& options, bool& read);

// An edit of the lists a dialog just shown holds: why it was refused (UTF-8), empty when made.
using ListsEdit = std::function<std::string(lists::ShownLists&)>;

// Reads the files as the dialog's show does, makes the edit and saves as its
// OK does, first on copies (a refused edit leaves the files untouched; a dry
// run prints the diff), then, unless a dry run, on the files. unchanged: what
// is said when no file would change (nothing is saved then).
int EditListsAndSave(const Options& options, const ListsEdit& edit, const char* unchanged, std::ostream& out,
                     std::ostream& err);

int RunApply(const Options& options, std::ostream& out, std::ostream& err);
int RunSet(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace velko::cli
