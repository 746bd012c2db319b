// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/console.h"
#include "text/wide_win32.h"

namespace velko::cli {

// Binary mode: the C runtime would turn each "\n" into "\r\n". A console
// shows the bytes as UTF-8 once its output code page says so.
void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (GetConsoleWindow() != nullptr) SetConsoleOutputCP(CP_UTF8);
}

std::optional<std::vector<std::string>> CommandLineWords(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::nullopt;
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::optional<std::string> word = text::WideToCp932(wide[i]);
    if (!word) break;
    words.push_back(*word);
  }
  LocalFree(wide);
  if (words.size() != static_cast<std::size_t>(count)) return std::nullopt;
  return words;
}

}  // namespace velko::cli
