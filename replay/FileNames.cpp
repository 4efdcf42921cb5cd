// Time-stamped file names: the local time, then the first number not taken.
#include "replay/FileNames.h"

#include <ctime>
#include <filesystem>

#include "platform/system/Files.h"
#include "platform/system/System.h"

namespace {

// Names tried after the plain one before giving up: far more than a second's worth of files.
constexpr int MostNumbers = 1000;

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "vantor-%Y%m%d-%H%M%S", &local);
  return stamp;
}

std::string Numbered(const std::string& stamp, int number, const std::string& extension) {
  return number < 2 ? stamp + extension : stamp + "-" + std::to_string(number) + extension;
}

}  // namespace

std::string TimeStampedName(const std::string& folder, const std::string& extension) {
  const std::string stamp = Stamp();
  std::error_code ignored;
  std::string name = stamp + extension;
  for (int number = 2; std::filesystem::exists(std::filesystem::path(folder) / name, ignored); ++number)
    name = Numbered(stamp, number, extension);
  return name;
}

std::string CreateTimeStampedFile(const std::string& folder, const std::string& extension, std::error_code& error) {
  const std::string stamp = Stamp();
  for (int number = 1; number <= MostNumbers; ++number) {
    const std::string name = Numbered(stamp, number, extension);
    // Exclusive: another game naming its file in the same second, or anything already at the
    // name (a link included), makes this one take the next number.
    error = CreateNewFile(folder + "/" + name);
    if (!error) return name;
    if (error != std::errc::file_exists) return {};
  }
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

bool IsPlainFileName(const std::string& name, const std::string& extension) {
  if (name.size() <= extension.size() || name.size() > 64) return false;
  if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ') return false;
  return name[0] != '.';
}
