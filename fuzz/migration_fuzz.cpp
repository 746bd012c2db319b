// Arbitrary property and unused-items files go through the version check and
// the migration without a crash; a migrated file reads as current afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "store/settings_store.h"

namespace {
void WriteFile(const std::string& name, const char* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    char dir[] = "/tmp/velko-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    return std::string(dir);
  }();
  (void)folder;
  // The input splits at its first NUL into the property file and the unused-items file.
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t cut = 0;
  while (cut < size && bytes[cut] != '\0') ++cut;
  WriteFile("prop.ini", bytes, cut);
  WriteFile("unused.ini", cut < size ? bytes + cut + 1 : bytes, cut < size ? size - cut - 1 : 0);

  velko::store::FileNames files{"prop.ini", "unused.ini", "dir.ini"};
  const int code = velko::store::CheckPropIniVersion(files);
  if (code > 0) {
    if (velko::store::ChangePropIniVersion(files, code) && velko::store::CheckPropIniVersion(files) != 0)
      std::abort();
  }
  velko::store::Tables tables;
  velko::store::GetPropIni(files, tables);
  return 0;
}
