/* The least any program can do for the cycle: read the file with one read of
   its size, find every line end, and write the bytes back atomically (a
   temporary file in the same folder, fsync, rename). */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return perror(argv[1]), 1;
  size_t size = (size_t)st.st_size, got = 0;
  char* data = malloc(size ? size : 1);
  while (got < size) {
    ssize_t n = read(fd, data + got, size - got);
    if (n <= 0) return perror(argv[1]), 1;
    got += (size_t)n;
  }
  close(fd);
  size_t lines = 0;
  for (const char* p = data; (p = memchr(p, '\n', size - (size_t)(p - data))) != NULL; ++p) ++lines;
  size_t len = strlen(argv[1]);
  char* tmp = malloc(len + 8);
  memcpy(tmp, argv[1], len);
  memcpy(tmp + len, ".XXXXXX", 8);
  int out = mkstemp(tmp);
  if (out < 0) return perror(tmp), 1;
  for (size_t put = 0; put < size;) {
    ssize_t n = write(out, data + put, size - put);
    if (n <= 0) return perror(tmp), 1;
    put += (size_t)n;
  }
  if (fsync(out) != 0 || close(out) != 0 || rename(tmp, argv[1]) != 0) return perror(tmp), 1;
  printf("%zu\n", lines);
  free(tmp);
  free(data);
  return 0;
}
