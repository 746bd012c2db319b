#pragma once
// Standard streams and the command line as the program uses them, one
// implementation per platform (console_posix.cpp, console_win32.cpp).
#include <optional>
#include <string>
#include <vector>

namespace velko::cli {

// Readies standard output and error to take the program's bytes as they are:
// UTF-8 text with "\n" line ends, to a terminal, a pipe or a file alike.
void PrepareStandardStreams();

// The words of the command line, the program's name first. On Windows the
// wide command line in code page 932, the code page of the store's paths;
// nullopt when a word has no code page 932 form.
std::optional<std::vector<std::string>> CommandLineWords(int argc, char** argv);

// A word of CommandLineWords that names a text of the files (a page, an
// item) in code page 932: on Linux from UTF-8, on Windows as it is; nullopt
// when it has no code page 932 form.
std::optional<std::string> TextInCp932(const std::string& word);

}  // namespace velko::cli
