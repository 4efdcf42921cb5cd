// The system's services on POSIX (see System.h).
#include "platform/system/System.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

// Asks the C library and the user database: the login name comes from USER and, when that is unset
// or empty, from the entry of the process's real user id.
std::string LoginName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) return entry->pw_name;
  return {};
}

// The final 1 overwrites a value that is already set.
void SetEnvironment(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}
