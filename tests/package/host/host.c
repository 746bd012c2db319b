/* A host as its developers write one in C89: linked against the library
 * (import library on Windows, -lVelkoCustmLib elsewhere), no run-time lookup.
 *   host [--version-only]
 * Prints the version GetVersionNo writes and how many bytes it wrote, then
 * shows the dialog for VelkoProp.ini, VelkoUnused.ini and VelkoDir.ini in
 * the current directory. */
#include <stdio.h>
#include <string.h>

#include <velkocustm/velkocustm.h>

int main(int argc, char** argv) {
  char buffer[16];
  int written = 0;
  int i;
  memset(buffer, '#', sizeof buffer);
  GetVersionNo(buffer);
  for (i = 0; i < (int)sizeof buffer; ++i) {
    if (buffer[i] != '#') written = i + 1;
  }
  printf("VelkoCustmLib %.*s (%d bytes written)\n", written, buffer, written);
  if (argc > 1 && strcmp(argv[1], "--version-only") == 0) return 0;
  fflush(stdout);
  CustomizeVelkoDisp(0, "VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini");
  printf("dialog closed\n");
  return 0;
}
