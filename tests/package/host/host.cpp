// The same host in C++: the header's declarations in a C++ translation unit
// (extern "C", the calling convention), linked against the library.
//   host [--version-only]
#include <velkocustm/velkocustm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  std::array<char, 16> buffer;
  buffer.fill('#');
  GetVersionNo(buffer.data());
  const auto last = std::find_if(buffer.rbegin(), buffer.rend(), [](char c) { return c != '#'; });
  const int written = static_cast<int>(buffer.rend() - last);
  std::printf("VelkoCustmLib %.*s (%d bytes written)\n", written, buffer.data(), written);
  if (argc > 1 && std::string_view(argv[1]) == "--version-only") return 0;
  std::fflush(stdout);
  // The function type of the header matches the function.
  VelkoCustomizeVelkoDispFn customize = &CustomizeVelkoDisp;
  customize(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  std::printf("dialog closed\n");
  return 0;
}
