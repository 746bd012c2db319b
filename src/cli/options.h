#pragma once
// The command line: velko-settings [--dir D] COMMAND [OPTIONS] [PROP UNUSED DIR].
#include <optional>
#include <string>
#include <vector>

#include "store/tables.h"

namespace velko::cli {

enum class Command { Check, Migrate, Show, Defaults, Diff, Set, Apply, Help, Version };

struct Options {
  Command command = Command::Help;
  std::string dir;  // empty: the current directory
  bool json = false;
  bool dryRun = false;
  bool force = false;
  bool strict = false;                // check: notes count as problems
  bool quiet = false;                 // check: the exit status only
  std::string backup;                 // set, migrate, defaults: the backups' suffix; empty: none
  bool check = false;                 // apply: change nothing, exit 1 when it would change
  bool raw = false;                   // diff of two folders: the files' lines
  std::vector<std::string> words;     // check, diff, apply: folders and file names, sorted out by TakeFolderWords; set: the edits
  std::vector<std::string> folders;   // check, diff, apply: the folders as named; empty: the current directory alone
  std::vector<std::string> folderPaths;  // the same from the root, as the line's current directory gives them
  store::FileNames files{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"};
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // why the line was refused, when options is empty
};

ParseResult ParseOptions(int argc, const char* const* argv);

// Sorts the words of check, diff and apply, before --dir is entered:
// the leading ones that name folders are folders (diff takes two or none),
// the rest the three file names. Returns why the words were refused, empty
// when they were taken.
std::string TakeFolderWords(Options& options);

// A file name is a name in the folder (code page 932): the folder itself
// comes with --dir, so no separator, no drive, not "." or "..".
bool IsPlainName(const std::string& name);

// The --help text.
extern const char* const kHelpText;

}  // namespace velko::cli
