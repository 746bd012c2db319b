/*
 * Turns the argument words into an Options value or the reason for refusing them, and holds the
 * help text. ParseOptions walks the words once and then checks the options against the command.
 * For check, diff and apply it leaves the other words unsorted, and the caller must pass the
 * result to TakeFolderWords, which asks the file system which of them are folders. Commands that
 * take file names but no folders have them settled at once by TakeNames. In the helpers that
 * return a string, an empty one means accepted.
 */
#include "cli/options.h"

#include <vector>

#include "cli/folders.h"
#include "text/sjis.h"

namespace velko::cli {

// Nothing derives this text from the parser, so a new command or option has to be added here as
// well.
const char* const kHelpText =
    "usage: velko-settings [--dir D] COMMAND [OPTIONS] [PROP UNUSED DIR]\n"
    "\n"
    "Checks, edits, compares, migrates, shows and resets the three settings files\n"
    "of the customisation dialog (default names VelkoProp.ini VelkoUnused.ini\n"
    "VelkoDir.ini in folder D, or the current directory). Output is UTF-8.\n"
    "\n"
    "commands:\n"
    "  check [--json] [--strict] [--quiet] [DIR...]\n"
    "                      report every problem with file and line; changes nothing;\n"
    "                      --strict counts notes as problems, --quiet prints nothing;\n"
    "                      several folders get a summary line each\n"
    "                      exit 0 sound, 1 problems found, 2 a file cannot be read\n"
    "                        velko-settings check --strict site/ws01 site/ws02\n"
    "  set EDIT [+ EDIT...] [--dry-run] [--backup[=SUFFIX]]\n"
    "                      the dialog's edits, saved as its OK saves them:\n"
    "                        tick PAGE ITEM on|off     move ITEM --to PAGE|unused [--at N]\n"
    "                        order PAGE ITEM...        rename PAGE NEWNAME\n"
    "                        align LIST COLUMN left|center|right\n"
    "                        column LIST COLUMN on|off page-order PAGE...\n"
    "                        column-order LIST COLUMN...\n"
    "                      pages and lists by name or number (as show prints them);\n"
    "                      --dry-run prints the unified diff instead of saving\n"
    "                        velko-settings set move FOV --to unused + align 3 FOV right\n"
    "  apply TEMPLATE_DIR [--check] [--backup[=SUFFIX]]\n"
    "                      make the pages, items and columns those of the template\n"
    "                      folder's files (same names); --check changes nothing and\n"
    "                      exits 1 when apply would change something, 0 when matching\n"
    "                        velko-settings apply --check /srv/template\n"
    "  diff [DIR_A DIR_B] [--raw]\n"
    "                      the user's sections against the Default_ sections, or two\n"
    "                      folders as the dialog lists them (--raw: the files' lines)\n"
    "                      exit 0 equal, 1 different, 2 trouble\n"
    "                        velko-settings diff site/ws01 site/ws02\n"
    "  migrate [--dry-run] [--backup[=SUFFIX]]\n"
    "                      bring an older property file to V1.61 as the dialog does;\n"
    "                      --dry-run prints the unified diff instead of saving\n"
    "                        velko-settings migrate --dry-run\n"
    "  show [--json]       the pages with their items, the unused list and the\n"
    "                      directory columns as the dialog would list them\n"
    "                        velko-settings show --json\n"
    "  defaults [--force] [--backup[=SUFFIX]]\n"
    "                      create the missing files with the built-in defaults;\n"
    "                      --force also resets the user's sections to the Default_ ones\n"
    "                        velko-settings defaults --force --backup\n"
    "\n"
    "options:\n"
    "  --dir D             the folder of the files\n"
    "  --json              JSON lines (check, show)\n"
    "  --backup[=SUFFIX]   keep the previous files as NAME.bak (or NAME SUFFIX),\n"
    "                      saved together with the new ones\n"
    "  -h, --help          this text;  --version  the program's version\n"
    "\n"
    "Exit status: 0 success, 1 a problem or failure (reported on standard error;\n"
    "no file is left half-written), 2 bad usage or an unreadable file.\n"
    "See velko-settings(1).\n";

namespace {

// The match is exact and case-sensitive. Help and version exist only as options, so the word
// "help" is refused as an unknown command.
std::optional<Command> CommandNamed(const std::string& word) {
  if (word == "check") return Command::Check;
  if (word == "migrate") return Command::Migrate;
  if (word == "show") return Command::Show;
  if (word == "defaults") return Command::Defaults;
  if (word == "diff") return Command::Diff;
  if (word == "set") return Command::Set;
  if (word == "apply") return Command::Apply;
  return std::nullopt;
}

// The three file names, or none.
std::string TakeNames(const std::vector<std::string>& names, Options& o) {
  // Without names the defaults already in o.files stay.
  if (names.empty()) return {};
  if (names.size() != 3) return "give all three file names (PROP UNUSED DIR) or none";
  for (const std::string& n : names)
    if (!IsPlainName(n)) return "\"" + n + "\" is not a file name; name the folder with --dir";
  // Assigned only after all three names have passed, so a refusal leaves o.files untouched. The
  // order is property, unused, directory.
  o.files = store::FileNames{names[0], names[1], names[2]};
  return {};
}

}  // namespace

// The scan stops at the first word that is no folder, and everything after it counts as a file
// name. For "ws01 ws02 a.ini b.ini c.ini", with the first two existing as folders, k ends at 2 and
// names gets the last three. Folders are appended to o.folders, so call this once for each
// Options.
std::string TakeFolderWords(Options& o) {
  std::size_t k = 0;
  while (k < o.words.size() && IsFolder(o.words[k])) o.folders.push_back(o.words[k++]);
  const std::vector<std::string> names(o.words.begin() + static_cast<std::ptrdiff_t>(k), o.words.end());
  // No folder at all is valid for diff: it then compares the files with their own Default_
  // sections.
  if (o.command == Command::Diff && !o.folders.empty() && o.folders.size() != 2)
    return "diff compares two folders (DIR_A DIR_B), or the files with their Default_ sections";
  // ParseOptions has already limited --raw to diff, so only the folders remain to be checked.
  if (o.raw && o.folders.empty()) return "--raw is for diff DIR_A DIR_B";
  if (o.command == Command::Apply && o.folders.size() != 1)
    return o.words.empty() ? "apply needs the template's folder" : "\"" + o.words.front() + "\" is no folder (apply TEMPLATE_DIR)";
  // Once a folder was given, a wrong number of names more likely means a mistyped folder. "check
  // ws01 wsX" with no folder wsX leaves one name and gets this message; "check wsX" alone has no
  // folders and gets the one from TakeNames.
  if (names.size() != 3 && !names.empty() && !o.folders.empty())
    return "\"" + names.front() + "\" is no folder; give the folders, then all three file names (PROP UNUSED DIR) or none";
  return TakeNames(names, o);
}

// On Windows a backslash and a drive's colon lead out of the folder as "/"
// does, and the system drops a name's trailing dots and spaces (".. " is "..").
// A backslash byte may also be the second byte of a code page 932 character,
// which is no separator.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The step is a whole character, so in the pair 83 5C the second byte is never compared with a
  // backslash. The loop relies on CharLength returning at least 1.
  for (std::size_t i = 0; i < name.size(); i += text::CharLength(name, i)) {
    const char c = name[i];
    if (c == '/') return false;
#ifdef _WIN32
    if (c == '\\' || c == ':') return false;
#endif
  }
#ifdef _WIN32
  // Refuses names made only of dots and spaces, such as "..." or ".. "; "..x" passes.
  if (name.find_first_not_of(". ") == std::string::npos) return false;
#endif
  return true;
}

// Options may stand before or after the command, and a repeated option keeps its last value. Words
// that are neither options nor the command collect in names, whose meaning is settled after the
// loop.
ParseResult ParseOptions(int argc, const char* const* argv) {
  Options o;
  std::optional<Command> command;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Ends the parsing at once: later words are not looked at, but a bad word before this one has
    // already been refused.
    if (a == "-h" || a == "--help" || a == "--version") {
      o.command = a == "--version" ? Command::Version : Command::Help;
      return {o, {}};
    }
    if (a == "--dir") {
      if (i + 1 >= argc) return {std::nullopt, "--dir needs a folder"};
      // The next word is taken as it stands, even when it starts with a dash.
      o.dir = argv[++i];
    } else if (a.rfind("--dir=", 0) == 0) {
      // An empty value leaves dir empty, which means the current directory.
      o.dir = a.substr(6);
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--dry-run") {
      o.dryRun = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--strict") {
      o.strict = true;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a == "--backup") {
      // A suffix can only be joined with "=": in "--backup old" the word old is an ordinary word,
      // and the suffix stays ".bak".
      o.backup = ".bak";
    } else if (a.rfind("--backup=", 0) == 0) {
      o.backup = a.substr(9);
      // An empty suffix would look the same as no backup at all, since o.backup has no other mark
      // for that.
      if (o.backup.empty()) return {std::nullopt, "--backup= needs a suffix"};
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (command == Command::Set && (a == "--to" || a == "--at")) {
      // Reached only after the word set; before it, or with another command, --to and --at are
      // refused as unknown options.
      names.push_back(a);  // words of the edit
    } else if (a == "--") {
      // In "set tick 1 FOV on -- a.ini b.ini c.ini" the four words before "--" move to o.words,
      // and names is emptied to take the three files.
      if (command == Command::Set) {  // the three names follow
        o.words = names;
        names.clear();
      }
      // Takes all remaining words, so one with a leading dash can be a file name here. This also
      // ends the outer loop.
      for (++i; i < argc; ++i) names.push_back(argv[i]);
    } else if (!a.empty() && a[0] == '-') {
      // A lone "-" and a negative number such as "-1" end here too.
      return {std::nullopt, "unknown option " + a};
    } else if (!command) {
      command = CommandNamed(a);
      if (!command) return {std::nullopt, "unknown command " + a};
    } else {
      names.push_back(a);
    }
  }
  if (!command) return {std::nullopt, "no command given"};
  o.command = *command;
  // These checks wait until the loop is done because the command may follow its options, as in
  // "--json show".
  if (o.json && o.command != Command::Check && o.command != Command::Show) return {std::nullopt, "--json is for check and show"};
  if (o.dryRun && o.command != Command::Migrate && o.command != Command::Set)
    return {std::nullopt, "--dry-run is for migrate and set"};
  if (o.force && o.command != Command::Defaults) return {std::nullopt, "--force is for defaults"};
  if (o.strict && o.command != Command::Check) return {std::nullopt, "--strict is for check"};
  if (o.quiet && o.command != Command::Check) return {std::nullopt, "--quiet is for check"};
  if (!o.backup.empty() && o.command != Command::Set && o.command != Command::Migrate && o.command != Command::Defaults &&
      o.command != Command::Apply)
    return {std::nullopt, "--backup is for the commands that write: set, apply, migrate, defaults"};
  // The suffix is tested as the tail of a name, the way it will be used: ".." passes as "x..",
  // while "/old" is refused for its separator.
  if (!o.backup.empty() && !IsPlainName("x" + o.backup)) return {std::nullopt, "the backup suffix leads out of the folder"};
  if (o.raw && o.command != Command::Diff) return {std::nullopt, "--raw is for diff"};
  if (o.check && o.command != Command::Apply) return {std::nullopt, "--check is for apply"};
  if (o.command == Command::Check || o.command == Command::Diff || o.command == Command::Apply) {
    // Sorting depends on which words exist as folders, and that is asked later, before --dir is
    // entered.
    o.words = names;  // folders or file names, sorted out by TakeFolderWords
    return {o, {}};
  }
  if (o.command == Command::Set) {
    // The swap leaves names empty, so TakeNames below keeps the default file names.
    if (o.words.empty()) std::swap(o.words, names);  // no "--": every word is the edits'
    if (o.words.empty()) return {std::nullopt, "set needs an edit"};
  }
  if (std::string refused = TakeNames(names, o); !refused.empty()) return {std::nullopt, refused};
  return {o, {}};
}

}  // namespace velko::cli
