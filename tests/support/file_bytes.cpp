/*
 * Reads and writes whole files in binary mode, so line ends stay unchanged.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace velko::testing {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  // Truncation removes any longer content that was there before.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velko::testing
