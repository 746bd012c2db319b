// The cycle with the project's INI document: load, read every key, change one
// and add one key per section, save. With --memory it prints instead the
// heap the loaded document takes, after loading and after every key was read.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/file_io.h"
#include "store/ini_document.h"

namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

std::size_t ReadEveryKey(const velko::store::IniDocument& doc) {
  std::size_t total = 0;
  for (const std::string& section : doc.SectionNames())
    for (const std::string& key : doc.KeyNames(section)) total += doc.Read(section, key).size();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const bool memory = argc == 3 && std::strcmp(argv[1], "--memory") == 0;
  if (argc != 2 && !memory) {
    std::fprintf(stderr, "usage: %s [--memory] FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[argc - 1];
  try {
    const std::size_t before = HeapInUse();
    velko::store::IniDocument doc = velko::store::LoadIniFile(path);
    if (memory) {
      const std::size_t loaded = HeapInUse() - before;
      ReadEveryKey(doc);
      const std::size_t read = HeapInUse() - before;
      const std::size_t file = velko::store::ReadWholeFile(path)->size();
      std::printf("file %zu bytes, loaded %zu bytes (%.2fx), after reading every key %zu bytes (%.2fx)\n", file,
                  loaded, static_cast<double>(loaded) / static_cast<double>(file), read,
                  static_cast<double>(read) / static_cast<double>(file));
      return 0;
    }
    std::size_t total = 0;
    for (const std::string& section : doc.SectionNames()) {
      const auto keys = doc.KeyNames(section);
      for (const std::string& key : keys) total += doc.Read(section, key).size();
      if (!keys.empty()) doc.Write(section, keys.front(), "1,2,3");
      doc.Write(section, "Added", "1");
    }
    velko::store::SaveIniFile(doc, path);
    std::printf("%zu\n", total);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
