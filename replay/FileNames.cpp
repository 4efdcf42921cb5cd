// Time-stamped file names: the local time, then the first number not taken.
#include "replay/FileNames.h"

#include <ctime>
#include <filesystem>

std::string TimeStampedName(const std::string& folder, const std::string& extension) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "vantor-%Y%m%d-%H%M%S", &local);
  std::error_code ignored;
  std::string name = stamp + extension;
  for (int number = 2; std::filesystem::exists(std::filesystem::path(folder) / name, ignored); ++number)
    name = stamp + ("-" + std::to_string(number)) + extension;
  return name;
}

bool IsPlainFileName(const std::string& name, const std::string& extension) {
  if (name.size() <= extension.size() || name.size() > 64) return false;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ') return false;
  return name[0] != '.';
}
