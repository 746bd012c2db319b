#pragma once
// The check of the three files: everything the dialog would read wrongly,
// skip or refuse, each with its file and line.
#include <string>
#include <vector>

#include "store/tables.h"

namespace velko::cli {

enum class Severity {
  Problem,  // the files are not sound
  Note,     // worth knowing, but the dialog handles it (a missing file, a migration due)
};

struct Finding {
  std::string file;  // the file's name as given
  int line = 0;      // 1-based; 0 when the finding concerns the whole file
  std::string kind;  // a short fixed word: "value", "version", "duplicate-key", ...
  Severity severity = Severity::Problem;
  std::string message;  // English, names in UTF-8
  std::string dialog;   // the text the dialog shows for it (UTF-8), when it shows one
};

struct CheckResult {
  std::vector<Finding> findings;
  bool unreadable = false;  // a file exists but cannot be read
};

// Reads the files of the current directory; changes nothing.
CheckResult CheckFiles(const store::FileNames& files);

// "file:line: kind: message [dialog]", and the same as one JSON object.
std::string AsText(const Finding& f);
std::string AsJson(const Finding& f);

}  // namespace velko::cli
