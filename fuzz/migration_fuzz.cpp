// Arbitrary property and unused-items texts go through the version check,
// the migration and the reader without a crash, all in memory; a migrated
// document reads as current afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/document_steps.h"
#include "store/migration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input splits at its first NUL into the property text and the unused-items text.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view propText = input.substr(0, cut);
  const std::string_view unusedText = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  velko::store::IniDocument p(propText), u(unusedText);
  const int code = velko::store::IsForeignText(propText) ? -1 : velko::store::VersionCode(p);
  if (code > 0 && velko::store::MigrateDocuments(u, p, code) && velko::store::VersionCode(p) != 0) std::abort();
  velko::store::Tables tables;
  velko::store::ReadPropDocuments(p, u, tables);
  return 0;
}
