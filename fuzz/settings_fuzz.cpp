// Fuzz target: one settings file's bytes read as lines and converted as the game reads them.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "base/Errors.h"
#include "tuning/Convert.h"
#include "tuning/SettingsFile.h"

namespace {
// How many lines are asked for: the game's two file shapes, and the degenerate counts.
constexpr int LineCounts[] = {3, 6, 1, 0, -1};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const int count = LineCounts[input.Below(std::size(LineCounts))];
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TScratchFolder& folder = TScratchFolder::Get();
  folder.Write("settings.txt", bytes);

  const std::vector<std::string> lines = ReadSettingsLines("settings.txt", count);
  if (lines.size() != static_cast<std::size_t>(count > 0 ? count : 0)) __builtin_trap();
  std::size_t textBytes = 0;
  for (const std::string& line : lines) {
    // Line ends never reach a line's text, and no line holds more than the file did.
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    textBytes += line.size();
    try {
      StrToInt(line);
    } catch (const EConvertError&) {
    }
  }
  if (textBytes > size) __builtin_trap();
  return 0;
}
