#pragma once
// The phases of one shown window, printed by a Windows program under wine as
// "phase NAME MICROSECONDS" on the Unix clock (wine's system time is it), so
// that scripts/bench-window-windows.sh can put them beside the moment it
// started the process. The program's first top-level window of `windowClass`
// (null: any) is watched: "shown" once it is visible, "painted" once its first
// WM_PAINT has been handled, and then Esc is posted to it, as a person
// closing it would press the key.
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace phase_clock {

inline std::int64_t NowMicros() {
  FILETIME t{};
  GetSystemTimePreciseAsFileTime(&t);
  const std::int64_t ticks = (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return ticks / 10 - 11644473600LL * 1000000;  // from 1601 to 1970
}

inline void Mark(const char* phase) {
  std::printf("phase %s %lld\n", phase, static_cast<long long>(NowMicros()));
  std::fflush(stdout);
}

// A thread of its own looks for the window every millisecond, so that the
// program's own thread runs as it would unwatched (a message hook would
// cost every message of it a round trip to the wine server).
inline DWORD WINAPI WatchThread(void* windowClass) {
  const auto* name = static_cast<const wchar_t*>(windowClass);
  HWND window = nullptr;
  while (!window || !IsWindowVisible(window)) {
    Sleep(1);
    window = FindWindowW(name, nullptr);
  }
  Mark("shown");
  // Painted: the window and every child drawn, nothing left to paint.
  auto pending = [](HWND w) {
    bool any = GetUpdateRect(w, nullptr, FALSE);
    for (HWND c = GetWindow(w, GW_CHILD); c && !any; c = GetWindow(c, GW_HWNDNEXT))
      any = IsWindowVisible(c) && GetUpdateRect(c, nullptr, FALSE);
    return any;
  };
  while (pending(window)) Sleep(1);
  Mark("painted");
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
  return 0;
}

// Watches for the first top-level window of the class from now on.
inline void Watch(const wchar_t* windowClass) {
  CloseHandle(CreateThread(nullptr, 0, WatchThread, const_cast<wchar_t*>(windowClass), 0, nullptr));
}

}  // namespace phase_clock
