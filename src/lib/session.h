#pragma once
// One call of the host: a Qt application to show the dialog in, the dialog
// attached to the host's window, shown modally and freed again.
#include <cstdint>

namespace velko::lib {

// Never throws; nothing Qt says reaches the host's log while it runs.
void Customize(std::uint32_t window, const char* propIni, const char* unusedIni, const char* dirIni) noexcept;

}  // namespace velko::lib
