// velko_host: what an image viewer does with the library, for trying it out.
//
//   velko_host [--lib PATH] [--screenshot FILE.png] [PROP UNUSED DIR]
//
// Loads libVelkoCustmLib.so, prints its version and shows the dialog for the
// three INI files of the current directory (VelkoProp.ini, VelkoUnused.ini,
// VelkoDir.ini unless named). --screenshot saves a picture of the shown
// dialog and closes it (offscreen when there is no display).
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "velkocustm/velkocustm.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: velko_host [--lib PATH] [--screenshot FILE.png] [PROP.ini UNUSED.ini DIR.ini]\n"
               "  Shows the customisation dialog for three INI files in the current directory\n"
               "  (default VelkoProp.ini VelkoUnused.ini VelkoDir.ini).\n");
}

bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

std::string Beside(const char* name) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const auto& p : {exe.parent_path() / name, exe.parent_path() / ".." / "lib" / name,
                        exe.parent_path() / ".." / "src" / "lib" / name}) {
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}

std::string FindLibrary(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("VELKO_LIB"); env && *env) return env;
  if (std::string beside = Beside("libVelkoCustmLib.so"); !beside.empty()) return beside;
#ifdef VELKO_BUILT_LIBRARY
  std::error_code ec;
  if (std::filesystem::exists(VELKO_BUILT_LIBRARY, ec)) return VELKO_BUILT_LIBRARY;
#endif
  return "libVelkoCustmLib.so";  // last: the loader's search path
}

}  // namespace

int main(int argc, char** argv) {
  std::string lib, screenshot;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--lib" || a == "--screenshot") && i + 1 < argc) {
      (a == "--lib" ? lib : screenshot) = argv[++i];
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

  if (!screenshot.empty()) {
    // The library takes the picture itself once the dialog is laid out.
    setenv("VELKO_SCREENSHOT", std::filesystem::absolute(screenshot).c_str(), 1);
    if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else if (!HasDisplay()) {
    std::fprintf(stderr,
                 "velko_host: there is no display (DISPLAY and WAYLAND_DISPLAY are not set), so the dialog\n"
                 "cannot be shown. Run it on a desktop, or under a virtual X server:\n"
                 "    xvfb-run -a %s\n"
                 "or take a picture of the dialog without any display:\n"
                 "    %s --screenshot dialog.png\n",
                 argv[0], argv[0]);
    return 3;
  }

  const std::string path = FindLibrary(lib);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "velko_host: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  auto getVersion = reinterpret_cast<VelkoGetVersionNoFn>(dlsym(handle, "GetVersionNo"));
  auto customize = reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(handle, "CustomizeVelkoDisp"));
  if (!getVersion || !customize) {
    std::fprintf(stderr, "velko_host: %s does not export GetVersionNo and CustomizeVelkoDisp\n", path.c_str());
    return 1;
  }
  char version[8] = {};
  getVersion(version);  // 7 bytes, no terminating zero: the 8th stays 0
  std::printf("VelkoCustmLib %s (%s)\n", version, path.c_str());
  std::printf("files in %s: %s %s %s\n", std::filesystem::current_path().c_str(), names[0].c_str(),
              names[1].c_str(), names[2].c_str());
  std::fflush(stdout);

  customize(0, names[0].c_str(), names[1].c_str(), names[2].c_str());
  if (!screenshot.empty()) {
    std::error_code ec;
    if (!std::filesystem::exists(screenshot, ec)) {
      std::fprintf(stderr, "velko_host: no picture was written to %s\n", screenshot.c_str());
      return 1;
    }
    std::printf("picture: %s\n", screenshot.c_str());
  }
  dlclose(handle);
  return 0;
}
