// The host's side of the Windows window benchmark: loads the DLL and makes
// one CustomizeVelkoDisp call on the files of the current folder, closed
// with Esc once the dialog has been painted (phase_clock.h).
//   window_host.exe VelkoCustmLib.dll
#include <windows.h>

#include "phase_clock.h"
#include "velkocustm/velkocustm.h"

int main(int argc, char** argv) {
  phase_clock::Mark("main");
  HMODULE module = LoadLibraryA(argc > 1 ? argv[1] : "VelkoCustmLib.dll");
  auto customize = module ? reinterpret_cast<VelkoCustomizeVelkoDispFn>(reinterpret_cast<void (*)()>(
                                GetProcAddress(module, "CustomizeVelkoDisp")))
                          : nullptr;
  if (!customize) return 1;
  phase_clock::Mark("loaded");
  phase_clock::Watch(L"VelkoCustmForm");
  customize(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  phase_clock::Mark("closed");
  FreeLibrary(module);
  return 0;
}
