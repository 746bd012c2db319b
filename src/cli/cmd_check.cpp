// velko-settings check
#include "cli/check.h"
#include "cli/commands.h"

namespace velko::cli {

int RunCheck(const Options& o, std::ostream& out, std::ostream&) {
  const CheckResult result = CheckFiles(o.files);
  int problems = 0;
  for (const Finding& f : result.findings) {
    out << (o.json ? AsJson(f) : AsText(f)) << '\n';
    // Notes are printed but do not affect the count or the exit status.
    if (f.severity == Severity::Problem) ++problems;
  }
  if (!o.json) out << (problems == 0 ? "no problems found" : std::to_string(problems) + (problems == 1 ? " problem" : " problems")) << '\n';
  // Tested before the count, because an unreadable file is also counted as a problem and would
  // otherwise give kExitProblem.
  if (result.unreadable) return kExitTrouble;
  return problems == 0 ? kExitOk : kExitProblem;
}

}  // namespace velko::cli
