// Standard error redirected into a scratch file and back, at the descriptor, so that libraries
// writing to it directly are held too.
#include "platform/ErrorOutputHold.h"

#include <unistd.h>

TErrorOutputHold::TErrorOutputHold() {
  Held = std::tmpfile();
  if (!Held) return;
  std::fflush(stderr);
  Saved = dup(STDERR_FILENO);
  if (Saved < 0 || dup2(fileno(Held), STDERR_FILENO) < 0) {
    if (Saved >= 0) close(Saved);
    Saved = -1;
    std::fclose(Held);
    Held = nullptr;
  }
}

void TErrorOutputHold::End(bool drop) {
  if (!Held) return;
  std::fflush(stderr);
  dup2(Saved, STDERR_FILENO);
  close(Saved);
  if (!drop) {
    std::rewind(Held);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, Held)) > 0;) std::fwrite(buffer, 1, got, stderr);
    std::fflush(stderr);
  }
  std::fclose(Held);
  Held = nullptr;
}

TErrorOutputHold::~TErrorOutputHold() { End(false); }
