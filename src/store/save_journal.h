#pragma once
// The journal of a save of a set of files: its text, and the renames a
// journal found in a folder may ask for. A journal is trusted with nothing
// but renames of the user's own temporary files of the library over the
// settings files the caller works with; anything else is a Refusal.
#include <optional>
#include <string>
#include <vector>

namespace velko::store {

// One rename: paths in a save, bare names in a journal.
struct PendingRename {
  std::string from;
  std::string to;
};

struct Journal {
  std::string set;  // "<id> <folders>": the same in each journal of a set saved in several folders
  int folders = 1;
  std::vector<PendingRename> renames;  // the temporary file, then the settings file's name
};

// Why a journal is not followed.
struct Refusal {
  std::string why;
};

std::string JournalText(const Journal& journal);

// The journal in folder; nullopt when there is none. Throws Refusal for a
// journal that is no small regular file, is not a whole journal of this
// library or names anything but bare names of its folder (an old journal's
// absolute paths count where they lie in its folder), and report::Failure
// for one that cannot be read.
std::optional<Journal> ReadJournal(const std::string& folder);

// A rename a journal asks for, checked: a temporary file of the library, a
// regular file with one link, over one of the set's files (its final target
// when it is a link), beside that target.
struct CheckedRename {
  std::string source;
  std::string target;
  std::string setFile;
  bool ownSource;  // the user's own: only such a file is renamed, another is read past
};

// The renames of the journal of folder, each checked against set (absolute
// paths); a Refusal for any other. A rename done before the kill is left out.
std::vector<CheckedRename> CheckRenames(const std::string& folder, const Journal& journal,
                                        const std::vector<std::string>& set);

}  // namespace velko::store
