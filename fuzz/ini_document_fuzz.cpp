// Any bytes load; the saved text loads back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using velko::store::IniDocument;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  IniDocument first(input);
  const std::string saved = first.Text();
  IniDocument second(saved);
  if (second.Lines() != first.Lines()) std::abort();
  if (second.Text() != saved) std::abort();
  IniDocument third;
  third.SetLines(first.Lines());
  if (third.Text() != saved) std::abort();
  // Every listed key reads back the same after the round trip.
  for (const auto& section : first.SectionNames()) {
    for (const auto& key : first.KeyNames(section)) {
      if (second.Read(section, key) != first.Read(section, key)) std::abort();
    }
  }
  return 0;
}
