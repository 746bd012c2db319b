#include "cli/unified_diff.h"

#include <dtl/dtl.hpp>

namespace velko::cli {
namespace {

constexpr std::size_t kContext = 3;

enum class Op { Keep, Remove, Add };

struct Step {
  Op op;
  const std::string* line;
};

std::vector<Step> EditScript(const std::vector<std::string>& from, const std::vector<std::string>& to) {
  dtl::Diff<std::string, std::vector<std::string>> diff(from, to);
  diff.compose();
  std::vector<Step> steps;
  for (const auto& [line, info] : diff.getSes().getSequence()) {
    // the sequence holds copies; point at the caller's lines instead
    const std::string* text = info.type == dtl::SES_ADD ? &to[static_cast<std::size_t>(info.afterIdx - 1)]
                                                         : &from[static_cast<std::size_t>(info.beforeIdx - 1)];
    steps.push_back(Step{info.type == dtl::SES_ADD ? Op::Add : info.type == dtl::SES_DELETE ? Op::Remove : Op::Keep, text});
  }
  return steps;
}

// "start,count" of a hunk's range; an empty range names the line before it.
std::string Range(std::size_t start, std::size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const std::vector<std::string>& from, const std::vector<std::string>& to,
                        const std::string& fromLabel, const std::string& toLabel) {
  const std::vector<Step> steps = EditScript(from, to);
  std::string out;
  std::size_t i = 0;
  // line numbers (0-based) in from and to at steps[i]
  std::vector<std::size_t> fromAt(steps.size() + 1), toAt(steps.size() + 1);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    fromAt[k + 1] = fromAt[k] + (steps[k].op != Op::Add ? 1 : 0);
    toAt[k + 1] = toAt[k] + (steps[k].op != Op::Remove ? 1 : 0);
  }
  while (i < steps.size()) {
    while (i < steps.size() && steps[i].op == Op::Keep) ++i;
    if (i == steps.size()) break;
    // A hunk: from kContext lines before the first change to kContext lines
    // after the last change that is less than 2 * kContext + 1 lines from the next.
    const std::size_t begin = i >= kContext ? i - kContext : 0;
    std::size_t end = i;
    while (true) {
      while (end < steps.size() && steps[end].op != Op::Keep) ++end;
      std::size_t keep = end;
      while (keep < steps.size() && steps[keep].op == Op::Keep) ++keep;
      if (keep < steps.size() && keep - end <= 2 * kContext) {
        end = keep;
        continue;
      }
      end = std::min(end + kContext, steps.size());
      break;
    }
    if (out.empty()) out = "--- " + fromLabel + "\n+++ " + toLabel + "\n";
    out += "@@ -" + Range(fromAt[begin], fromAt[end] - fromAt[begin]) + " +" + Range(toAt[begin], toAt[end] - toAt[begin]) +
           " @@\n";
    for (std::size_t k = begin; k < end;) {
      if (steps[k].op == Op::Keep) {
        out += ' ' + *steps[k++].line + '\n';
        continue;
      }
      // a run of changes: its removed lines first, then its added ones
      std::size_t runEnd = k;
      while (runEnd < end && steps[runEnd].op != Op::Keep) ++runEnd;
      for (Op op : {Op::Remove, Op::Add})
        for (std::size_t r = k; r < runEnd; ++r)
          if (steps[r].op == op) out += (op == Op::Remove ? '-' : '+') + *steps[r].line + '\n';
      k = runEnd;
    }
    i = end;
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(i, end - i));
    if (end >= text.size()) break;
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

}  // namespace velko::cli
