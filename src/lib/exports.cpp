// The two functions the host calls, and the library's start.
#include <cstring>

#include "lib/session.h"
#include "text/resource_text.h"
#include "velkocustm/velkocustm.h"

namespace {

constexpr char kVersion[7] = {'1', '.', '9', '.', '2', '.', '2'};

// Loading the library binds the Japanese texts of the built-in table.
__attribute__((constructor)) void LibraryStart() {
  try {
    velko::text::BindAllResources();
  } catch (...) {
    // a text that cannot be bound converts itself on first use
  }
}

}  // namespace

extern "C" VELKO_API void VELKO_STDCALL GetVersionNo(char* buffer) {
  if (!buffer) return;
  std::memcpy(buffer, kVersion, sizeof kVersion);  // no terminating zero
}

extern "C" VELKO_API void VELKO_STDCALL CustomizeVelkoDisp(uint32_t window, const char* propIni,
                                                           const char* unusedIni, const char* dirIni) {
  velko::lib::Customize(window, propIni, unusedIni, dirIni);
}
