// The two functions the host calls, and the library's start.
#include <cstring>

#include "lib/session.h"
#include "lib/version.h"
#include "text/resource_text.h"
#include "velkocustm/velkocustm.h"

namespace {

// The host reads exactly seven characters.
constexpr char kVersion[] = VELKO_VERSION_TEXT;
static_assert(sizeof kVersion == 8, "the version text is seven characters");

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
  std::memcpy(buffer, kVersion, sizeof kVersion - 1);  // no terminating zero
}

extern "C" VELKO_API void VELKO_STDCALL CustomizeVelkoDisp(uint32_t window, const char* propIni,
                                                           const char* unusedIni, const char* dirIni) {
  velko::lib::Customize(window, propIni, unusedIni, dirIni);
}
