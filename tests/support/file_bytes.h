#pragma once
// Whole files as bytes, with nothing converted.
#include <string>
#include <string_view>

namespace velko::testing {

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file's content by bytes.
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace velko::testing
