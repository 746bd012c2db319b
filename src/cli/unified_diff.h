#pragma once
// A unified diff of two texts' lines (the form of "diff -u": three lines of
// context, "@@ -a,b +c,d @@" hunk heads). The shortest edit script comes
// from the dtl library; this groups it into hunks.
#include <string>
#include <vector>

namespace velko::cli {

// "--- fromLabel", "+++ toLabel" and the hunks, each line ended by "\n";
// empty when the lines are equal.
std::string UnifiedDiff(const std::vector<std::string>& from, const std::vector<std::string>& to,
                        const std::string& fromLabel, const std::string& toLabel);

// The lines of a text, split at CR LF, LF or CR, without the breaks.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace velko::cli
