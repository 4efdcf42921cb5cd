// The system's services on Windows (see System.h).
#include "platform/system/System.h"

#include <windows.h>

#include <cstdlib>

#include "platform/system/Wide.h"

// Wraps the wide-character calls, converting text to and from UTF-8 at the border.
std::string LoginName() {
  wchar_t name[257] = {};
  // Counted in characters, not bytes: 257, room for 256 and the terminator.
  DWORD length = sizeof name / sizeof name[0];
  if (!GetUserNameW(name, &length) || length == 0) return {};
  // On success the length includes the terminator: a three-letter name gives 4, and 3 are kept.
  return Utf8Text(std::wstring(name, length - 1));
}

void SetEnvironment(const std::string& name, const std::string& value) {
  _wputenv_s(WideText(name).c_str(), WideText(value).c_str());
}

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);
  return local;
}
