// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "cli/console.h"
#include "text/wide_win32.h"

namespace velko::cli {

namespace {

UINT consoleCodePage = 0;  // the console's own, given back at the end

// After the last byte.
void GiveBackConsoleCodePage() {
  std::cout.flush();
  std::cerr.flush();
  SetConsoleOutputCP(consoleCodePage);
}

// A console's stream: the bytes go to WriteFile as they are, which the
// console reads in its output code page. (The C runtime's own writes to a
// console take each byte for a character.) A character is never split
// between two writes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(bytes_, bytes_ + sizeof bytes_); }

 protected:
  int_type overflow(int_type c) override {
    WriteOut(false);
    if (c != traits_type::eof()) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    WriteOut(true);
    return 0;
  }

 private:
  // Everything, or all but an unfinished character at the end.
  void WriteOut(bool all) {
    std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    std::size_t end = n;
    if (!all) {
      while (end > 0 && (static_cast<unsigned char>(bytes_[end - 1]) & 0xC0) == 0x80) --end;
      if (end > 0 && static_cast<unsigned char>(bytes_[end - 1]) >= 0xC0) --end;
      if (end == 0) end = n;  // no character boundary at all: write it as it is
    }
    DWORD written = 0;
    if (end > 0) WriteFile(console_, bytes_, static_cast<DWORD>(end), &written, nullptr);
    std::copy(bytes_ + end, bytes_ + n, bytes_);
    setp(bytes_, bytes_ + sizeof bytes_);
    pbump(static_cast<int>(n - end));
  }

  HANDLE console_;
  char bytes_[4096];
};

// Puts stream on the console behind handle, if it is one.
bool OntoConsole(std::ostream& stream, DWORD handle) {
  HANDLE h = GetStdHandle(handle);
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) return false;
  stream.rdbuf(new ConsoleBuffer(h));  // never deleted: the streams are flushed after main
  return true;
}

}  // namespace

// Binary mode: the C runtime would turn each "\n" into "\r\n". A console
// (a standard stream with a console mode) shows the bytes, written as they
// are (ConsoleBuffer), as UTF-8 while its
// output code page says so; the console outlives the program and gets its
// code page back.
void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const bool out = OntoConsole(std::cout, STD_OUTPUT_HANDLE);
  const bool err = OntoConsole(std::cerr, STD_ERROR_HANDLE);
  if (!out && !err) return;
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(GiveBackConsoleCodePage);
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

// The command line's words are code page 932 already.
std::optional<std::string> TextInCp932(const std::string& word) { return word; }

}  // namespace velko::cli
