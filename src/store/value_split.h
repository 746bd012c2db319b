#pragma once
// The splitting rule of value strings, also used with "=" by the
// line editing of the migration.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velko::store {

// Splits at every separator: spaces, CR and LF before a field are skipped; a
// field ends at the next separator, CR, LF or the end; empty fields are
// dropped; a single or double quote opens a stretch up to the next quote of
// the same kind in which separators, CR and LF do not split (quotes stay).
std::vector<std::string> SplitValue(std::string_view value, char separator = ',');

// A decimal 32-bit integer with an optional sign and nothing else; nullopt otherwise.
std::optional<int32_t> ParseInt32(std::string_view field);

}  // namespace velko::store
