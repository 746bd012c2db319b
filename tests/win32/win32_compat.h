#pragma once
// The few POSIX calls the test fixtures make, on the Windows C runtime.
// Included into every test source of the Windows build (velko_test, cmake/VelkoTests.cmake).
#ifdef _WIN32
#include <direct.h>
#include <errno.h>
#include <io.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>

// Fills the trailing "XXXXXX" of pattern and creates that folder.
inline char* mkdtemp(char* pattern) {
  static unsigned counter = 0;
  char* x = pattern + strlen(pattern) - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned v = static_cast<unsigned>(_getpid()) * 7919u + counter++ * 104729u;
    for (int i = 0; i < 6; ++i, v /= 26) x[i] = static_cast<char>('a' + v % 26);
    if (_mkdir(pattern) == 0) return pattern;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// A folder has no mode bits on Windows.
inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }
#endif
