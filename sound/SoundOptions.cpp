// The sound board's lines of "options.txt": "sound on" or "sound off", and "volume" with a percentage.
#include "sound/SoundOptions.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "tuning/OptionsFile.h"

namespace {

// Applies one line to the options; false when it is not a line of the file. Lines of the file's
// other owners are left to them.
bool ReadLine(std::string_view line, TSoundOptions& options) {
  if (line == "sound on" || line == "sound off") {
    options.On = line == "sound on";
    return true;
  }
  constexpr std::string_view VolumeWord = "volume ";
  if (!line.starts_with(VolumeWord)) {
    const std::string_view word = OptionsWord(line);
    return word != "sound" && word != "volume" && KnownOptionsWord(word);
  }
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
  const std::vector<std::string> lines = ReadOptionsLines(fileName, problem);
  if (!problem.empty()) return {};
  TSoundOptions options;
  for (const std::string& line : lines) {
    if (!ReadLine(line, options)) {
      problem = fileName + " is not readable";
      return {};
    }
  }
  return options;
}

bool WriteSoundOptions(const std::string& fileName, const TSoundOptions& options) {
  return ReplaceOptionsLines(fileName, {"sound", "volume"},
                             {options.On ? "sound on" : "sound off", "volume " + std::to_string(options.VolumePercent)});
}
