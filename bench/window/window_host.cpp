// A host that loads the library, calls CustomizeVelkoDisp for the three INI
// files of the current directory and closes the dialog with Esc once it is
// first painted, timing the call's phases (first_paint_clock.h). The host
// starts no Qt itself: the library makes its QApplication, and the clock is
// put on it from the application's constructor.
//
//   window_host LIBRARY
#include <dlfcn.h>

#include <QCoreApplication>
#include <cstdio>

#include "first_paint_clock.h"
#include "velkocustm/velkocustm.h"

namespace {

velko::bench::Marks marks;
velko::bench::FirstPaintClock* paintClock = nullptr;

void InstallClock() {
  paintClock = new velko::bench::FirstPaintClock(marks);
  QCoreApplication::instance()->installEventFilter(paintClock);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velko::bench;
  marks.spawned = SpawnTime();
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_host LIBRARY\n");
    return 2;
  }
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  auto customize =
      handle ? reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(handle, "CustomizeVelkoDisp")) : nullptr;
  if (!customize) {
    std::fprintf(stderr, "window_host: cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  qAddPreRoutine(InstallClock);
  marks.ready = Clock::now();
  customize(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  marks.closed = Clock::now();
  delete paintClock;
  if (marks.painted == Clock::time_point()) {
    std::fprintf(stderr, "window_host: the dialog was never painted\n");
    return 1;
  }
  PrintSplit(marks);
  dlclose(handle);
  return 0;
}
