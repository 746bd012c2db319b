/* A host compiled for Microsoft's C ABI (clang --target=...-windows-msvc,
 * no C runtime: none is needed for what it does), linked with lld-link
 * against VelkoCustmLib.lib alone, as a host built with Microsoft's tools
 * links. Its exit status: 0 when GetVersionNo wrote exactly the 7 bytes of
 * VELKO_EXPECTED_VERSION, else 1; then it shows the dialog. */
#include <velkocustm/velkocustm.h>

int velko_start(void) {
  static const char expected[] = VELKO_EXPECTED_VERSION;
  volatile char buffer[16];
  int i, ok = 1;
  for (i = 0; i < 16; ++i) buffer[i] = '#';
  GetVersionNo((char*)buffer);
  for (i = 0; i < 16; ++i) {
    if (buffer[i] != (i < 7 ? expected[i] : '#')) ok = 0;
  }
  CustomizeVelkoDisp(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  return ok ? 0 : 1;
}
