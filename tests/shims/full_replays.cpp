// Preloaded into a test to play a full disk under any folder named "replays": writing there fails
// with ENOSPC, as it does when the disk is full; everything else is written as usual.
#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool InReplays(int fd) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  return std::strstr(path, "/replays/") != nullptr;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (InReplays(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, bytes, count);
}

extern "C" ssize_t writev(int fd, const struct iovec* pieces, int count) {
  static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (InReplays(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, pieces, count);
}
