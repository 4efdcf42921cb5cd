// Preloaded into a test to play a file system without hard links (vfat, exFAT): link() fails as
// the kernel's vfat driver makes it fail.
#include <cerrno>

extern "C" int link(const char*, const char*) {
  errno = EPERM;
  return -1;
}

extern "C" int linkat(int, const char*, int, const char*, int) {
  errno = EPERM;
  return -1;
}
