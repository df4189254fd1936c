/*
 * Flushes stdio before sync, because _exit writes no buffers out.
 */
#include "platform/ProcessEnd.h"

#include <unistd.h>
#include <cstdio>

void endProcess(int status) {
  std::fflush(nullptr);
  ::sync();
  ::_exit(status);
}
