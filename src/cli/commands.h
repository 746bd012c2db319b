#pragma once
// The commands. Each works on the files of the current directory,
// prints its results on out (UTF-8) and its failures on err, and returns the
// exit status.
#include <ostream>
#include <string>

#include "cli/options.h"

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

int RunSet(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace velko::cli
