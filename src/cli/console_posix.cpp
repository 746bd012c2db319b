/*
 * Passes the streams and command line through unchanged, and converts a word to code page 932 only
 * when TextInCp932 is called.
 */
#include "cli/console.h"
#include "text/codec.h"

namespace velko::cli {

void PrepareStandardStreams() {}

std::optional<std::vector<std::string>> CommandLineWords(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::optional<std::string> TextInCp932(const std::string& word) {
  try {
    return text::Utf8ToCp932(word);
  } catch (const text::EncodingError&) {
    return std::nullopt;
  }
}

}  // namespace velko::cli
