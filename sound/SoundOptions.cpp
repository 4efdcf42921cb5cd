// Reading and writing "options.txt": "sound on" or "sound off", and "volume" with a percentage.
#include "sound/SoundOptions.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "tuning/SettingsFile.h"

namespace {

// Two short lines; anything longer is not a file of ours.
constexpr std::size_t LongestFile = 256;

// Applies one line to the options; false when it is not a line of the file.
bool ReadLine(std::string_view line, TSoundOptions& options) {
  if (line == "sound on" || line == "sound off") {
    options.On = line == "sound on";
    return true;
  }
  constexpr std::string_view VolumeWord = "volume ";
  if (!line.starts_with(VolumeWord)) return false;
  const std::string_view digits = line.substr(VolumeWord.size());
  int32_t percent = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
  if (error != std::errc() || end != digits.data() + digits.size() || percent < 0 || percent > 100)
    return false;
  options.VolumePercent = percent;
  return true;
}

}  // namespace

TSoundOptions ReadSoundOptions(const std::string& fileName, std::string& problem) {
  problem.clear();
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) problem = fileName + " cannot be read";
    return {};
  }
  std::string bytes;
  char buffer[LongestFile + 1];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = fileName + " cannot be read";
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > LongestFile) {
      problem = fileName + " is too long";
      break;
    }
  }
  ::close(fd);
  if (!problem.empty()) return {};

  TSoundOptions options;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (!ReadLine(line, options)) {
      problem = fileName + " is not readable";
      return {};
    }
  }
  return options;
}

bool WriteSoundOptions(const std::string& fileName, const TSoundOptions& options) {
  try {
    WriteSettingsLines(fileName, {options.On ? "sound on" : "sound off",
                                  "volume " + std::to_string(options.VolumePercent)});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
