// velko_host.exe: what an image viewer on Windows does with the DLL, for
// trying it out and for the tests under wine.
//
//   velko_host [--lib PATH] [--owner] [--owner-at X Y] [--twice] [--version-only] [--open-files]
//              [PROP UNUSED DIR]
//
// Loads VelkoCustmLib.dll with LoadLibraryA, finds both functions with
// GetProcAddress, prints the version and how many bytes GetVersionNo wrote,
// then shows the dialog for the three INI files of the current directory
// (VelkoProp.ini, VelkoUnused.ini, VelkoDir.ini unless named). --owner gives
// the dialog a top-level window of the host as its owner (--owner-at: with
// the owner's top left corner at X, Y of the screen); --twice calls the
// dialog a second time in the same process. --open-files afterwards opens
// each of the three names with the C library's fopen, as the host reads its
// settings, and prints its size or that it is not found.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "velkocustm/velkocustm.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: velko_host [--lib PATH] [--owner] [--owner-at X Y] [--twice] [--version-only] [--open-files]\n"
               "                  [PROP.ini UNUSED.ini DIR.ini]\n"
               "  Shows the customisation dialog for three INI files in the current directory\n"
               "  (default VelkoProp.ini VelkoUnused.ini VelkoDir.ini).\n");
}

// The host's own main window, for --owner, at x, y.
HWND MakeOwnerWindow(int x, int y) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"VelkoHostWindow";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, wc.lpszClassName, L"Velko host", WS_OVERLAPPEDWINDOW, x, y, 320, 200, nullptr,
                               nullptr, wc.hInstance, nullptr);
  ShowWindow(owner, SW_SHOW);
  return owner;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lib = "VelkoCustmLib.dll";
  bool withOwner = false, twice = false, versionOnly = false, openFiles = false;
  int ownerX = 0, ownerY = 0;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--lib" && i + 1 < argc) {
      lib = argv[++i];
    } else if (a == "--owner") {
      withOwner = true;
    } else if (a == "--twice") {
      twice = true;
    } else if (a == "--owner-at" && i + 2 < argc) {
      withOwner = true;
      ownerX = std::atoi(argv[++i]);
      ownerY = std::atoi(argv[++i]);
    } else if (a == "--open-files") {
      openFiles = true;
    } else if (a == "--version-only") {
      versionOnly = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      Usage();
      return 2;
    } else {
      names.push_back(a);
    }
  }
  if (!names.empty() && names.size() != 3) {
    Usage();
    return 2;
  }
  if (names.empty()) names = {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"};

  HMODULE module = LoadLibraryA(lib.c_str());
  if (!module) {
    std::fprintf(stderr, "velko_host: cannot load %s (error %lu)\n", lib.c_str(), GetLastError());
    return 1;
  }
  auto getVersion = reinterpret_cast<VelkoGetVersionNoFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "GetVersionNo")));
  auto customize = reinterpret_cast<VelkoCustomizeVelkoDispFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "CustomizeVelkoDisp")));
  if (!getVersion || !customize) {
    std::fprintf(stderr, "velko_host: %s does not export GetVersionNo and CustomizeVelkoDisp\n", lib.c_str());
    return 1;
  }
  // Bytes past the seventh keep their mark: how many the library wrote shows.
  char version[16];
  std::memset(version, '#', sizeof version);
  getVersion(version);
  std::size_t written = sizeof version;
  while (written > 0 && version[written - 1] == '#') --written;
  std::printf("VelkoCustmLib %.7s (%zu bytes written)\n", version, written);
  std::fflush(stdout);
  if (versionOnly) return 0;

  HWND owner = withOwner ? MakeOwnerWindow(ownerX, ownerY) : nullptr;
  const auto window = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(owner));
  for (int call = 0; call < (twice ? 2 : 1); ++call) {
    customize(window, names[0].c_str(), names[1].c_str(), names[2].c_str());
    // The owner is usable again once the dialog is closed.
    std::printf("dialog closed%s\n", owner ? (IsWindowEnabled(owner) ? ", owner enabled" : ", owner disabled") : "");
    std::fflush(stdout);
  }
  if (owner) DestroyWindow(owner);
  if (openFiles) std::printf("ANSI code page %u\n", GetACP());
  for (std::size_t i = 0; openFiles && i < names.size(); ++i) {
    std::FILE* file = std::fopen(names[i].c_str(), "rb");
    if (!file) {
      std::printf("file %zu: not found\n", i + 1);
      continue;
    }
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    std::printf("file %zu: %ld bytes\n", i + 1, size);
  }
  std::fflush(stdout);
  FreeLibrary(module);
  return 0;
}
