// velko-settings check [--strict] [--quiet] [--json] [DIR...]
#include <algorithm>

#include "cli/check.h"
#include "cli/commands.h"
#include "cli/scratch_folder.h"
#include "cli/text_out.h"

namespace velko::cli {
namespace {

struct Tally {
  int problems = 0;  // notes included under --strict
  int notes = 0;     // the notes that did not count as problems
  int status = kExitOk;
};

// Prints the findings of one folder (in text each file name after prefix,
// in JSON with the folder) and counts them.
Tally Report(const Options& o, const CheckResult& result, const std::string& prefix, const std::string& folderJson,
             std::ostream& out) {
  Tally t;
  for (Finding f : result.findings) {
    const bool counts = f.severity == Severity::Problem || o.strict;
    counts ? ++t.problems : ++t.notes;
    if (o.quiet) continue;
    if (!o.json) {
      f.file = prefix + f.file;
      out << AsText(f) << '\n';
      continue;
    }
    std::string line = AsJson(f);
    if (!folderJson.empty()) line.insert(1, "\"folder\":" + folderJson + ",");
    out << line << '\n';
  }
  t.status = result.unreadable ? kExitTrouble : t.problems == 0 ? kExitOk : kExitProblem;
  return t;
}

std::string Problems(int n) {
  return n == 0 ? std::string("no problems found") : std::to_string(n) + (n == 1 ? " problem" : " problems");
}

// "DIR: 2 problems, 1 note", and the same as one JSON object.
std::string SummaryText(const std::string& folder, const Tally& t) {
  std::string s = Utf8(folder) + ": " + Problems(t.problems);
  if (t.notes > 0) s += ", " + std::to_string(t.notes) + (t.notes == 1 ? " note" : " notes");
  if (t.status == kExitTrouble) s += ", a file cannot be read";
  return s;
}

std::string SummaryJson(const std::string& folderJson, const Tally& t) {
  return "{\"folder\":" + folderJson + ",\"summary\":true,\"problems\":" + std::to_string(t.problems) +
         ",\"notes\":" + std::to_string(t.notes) + ",\"status\":" + std::to_string(t.status) + "}";
}

}  // namespace

int RunCheck(const Options& o, std::ostream& out, std::ostream&) {
  if (o.folders.empty()) {  // the current directory, as it always printed
    const Tally t = Report(o, CheckFiles(o.files), {}, {}, out);
    if (!o.json && !o.quiet) out << Problems(t.problems) << '\n';
    return t.status;
  }
  int status = kExitOk;
  for (std::size_t k = 0; k < o.folders.size(); ++k) {
    const std::string& folder = o.folders[k];
    CheckResult result;
    {
      CurrentFolder inside(o.folderPaths[k]);
      result = CheckFiles(o.files);
    }
    const bool separator = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    const std::string folderJson = Json(Utf8(folder));
    const Tally t = Report(o, result, Utf8(folder) + (separator ? "" : "/"), folderJson, out);
    if (!o.quiet) out << (o.json ? SummaryJson(folderJson, t) : SummaryText(folder, t)) << '\n';
    status = std::max(status, t.status);
  }
  return status;
}

}  // namespace velko::cli
