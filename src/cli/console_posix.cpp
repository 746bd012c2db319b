/*
 * Hands the argument words over byte for byte and leaves the streams alone.
 */
#include "cli/console.h"

namespace velko::cli {

void PrepareStandardStreams() {}

std::optional<std::vector<std::string>> CommandLineWords(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace velko::cli
