// Fuzz target: a script of bounded length run by the script driver against a fresh headless game.
// The harness keeps a script from running long or writing outside the scratch folder: frame
// lines beyond a budget and shots to anything but a short plain name are left out.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "programs/Script.h"
#include "replay/ScriptLine.h"

namespace {

constexpr int FrameBudget = 60;
constexpr int ShotBudget = 2;
constexpr std::size_t MaxShotName = 16;

bool PlainName(const std::string& name) {
  return !name.empty() && name.size() <= MaxShotName && name[0] != '.' &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
         });
}

// The script without the lines that would exceed the budgets.
std::string Bounded(const std::string& script) {
  std::istringstream lines(script);
  std::string kept, line;
  int frames = 0, shots = 0;
  while (std::getline(lines, line)) {
    const TScriptLine parts = SplitScriptLine(line).value_or(TScriptLine{});
    if (parts.Word == "frames") {
      int count = 0;
      const char* end = parts.Argument.data() + parts.Argument.size();
      const auto [stop, error] = std::from_chars(parts.Argument.data(), end, count);
      // A count the driver refuses is kept: the refusal is worth running.
      if (error == std::errc() && stop == end && count >= 0) {
        if (count > FrameBudget - frames) continue;
        frames += count;
      }
    }
    if (parts.Word == "shot" && !parts.Argument.empty()) {
      if (!PlainName(parts.Argument) || shots == ShotBudget) continue;
      ++shots;
    }
    kept += line + "\n";
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TScratchFolder::Get().Reset();
  std::istringstream script(Bounded(std::string(reinterpret_cast<const char*>(data), size)));
  std::ostringstream out, err;
  RunScript(script, out, err);
  return 0;
}
