/*
 * velko_thread_host: a plain C host that calls the library from threads of
 * its own, as some image viewers do from a worker.
 *
 *   velko_thread_host LIBRARY PROP.ini UNUSED.ini DIR.ini
 *
 * Loads LIBRARY, calls CustomizeVelkoDisp from a second thread (joined),
 * again from another one, then from the main thread, and returns from main.
 * Exit status 0 when all went through; 1 when the library cannot be loaded
 * or a thread cannot be started.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>

#include "velkocustm/velkocustm.h"

static VelkoCustomizeVelkoDispFn customize;
static char** names;

static void Call(void) { customize(0, names[0], names[1], names[2]); }

static void* CallOnThread(void* unused) {
  (void)unused;
  Call();
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: velko_thread_host LIBRARY PROP.ini UNUSED.ini DIR.ini\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "velko_thread_host: %s\n", dlerror());
    return 1;
  }
  customize = (VelkoCustomizeVelkoDispFn)dlsym(library, "CustomizeVelkoDisp");
  if (!customize) {
    fprintf(stderr, "velko_thread_host: %s exports no CustomizeVelkoDisp\n", argv[1]);
    return 1;
  }
  names = argv + 2;
  for (int i = 0; i < 2; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, CallOnThread, NULL) != 0) {
      fprintf(stderr, "velko_thread_host: no thread\n");
      return 1;
    }
    pthread_join(thread, NULL);
  }
  Call();
  return 0;
}
