/* inih's parse of the file: every key and value handed to a callback that
   only adds up their lengths (no document is kept, nothing is written). */
#include <ini.h>
#include <stdio.h>
#include <string.h>

static int Handler(void* user, const char* section, const char* name, const char* value) {
  (void)section;
  *(size_t*)user += strlen(name) + strlen(value);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  size_t total = 0;
  if (ini_parse(argv[1], Handler, &total) < 0) return perror(argv[1]), 1;
  printf("%zu\n", total);
  return 0;
}
