// The player's sound choice, kept between runs in "options.txt" beside the settings files.
#pragma once
#include <cstdint>
#include <string>

struct TSoundOptions {
  bool On = true;
  int32_t VolumePercent = 100;  // 0 to 100
  bool operator==(const TSoundOptions&) const = default;
};

// The options in the file, or the defaults (sound on, full volume) when it is missing. A file that
// cannot be read or is not two lines "sound on|off" and "volume 0..100" gives the defaults too,
// with what was wrong in `problem`.
TSoundOptions ReadSoundOptions(const std::string& fileName, std::string& problem);
// Replaces the file atomically; false (and the old file untouched) when it cannot be written.
// While SetSettingsWriting (tuning/SettingsFile.h) is off it writes nothing and returns true.
bool WriteSoundOptions(const std::string& fileName, const TSoundOptions& options);
