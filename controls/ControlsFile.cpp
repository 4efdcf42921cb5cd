// Reading and writing the player's key bindings.
#include "controls/ControlsFile.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "tuning/SettingsFile.h"

namespace {

// A hostile file cannot make the game read for long or keep much of it.
constexpr std::size_t MostLines = 64;
// Longer lines are cut to this length, not refused.
constexpr std::size_t LongestLine = 200;
constexpr std::size_t QuotedLength = 40;  // characters of a bad line shown in its complaint

struct TLine {
  std::size_t Control;
  TControlKeys Keys{};
  int Number;
};

// A name with no keys after it is accepted and leaves the control without keys; an empty text
// fails because no control has an empty name.
std::optional<TLine> ParseLine(const std::string& text, int number) {
  std::istringstream words(text);
  std::string name, keyName;
  words >> name;
  const std::optional<std::size_t> control = ControlFromName(name);
  if (!control) return std::nullopt;
  TLine line{*control, {}, number};
  std::size_t count = 0;
  while (words >> keyName) {
    const uint16_t key = KeyFromLabel(keyName);
    // The count is tested before the key is stored, so a fourth key refuses the line instead of
    // writing past the array.
    if (key == 0 || IsFixedKey(key) || count == KeysPerControl) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
      if (line.Keys[i] == key) return std::nullopt;
    line.Keys[count++] = key;
  }
  return line;
}

std::string Complaint(int number, const std::string& text) {
  std::string quoted = text.substr(0, QuotedLength);
  if (quoted.size() < text.size()) quoted += "...";
  return ControlsFileName + ", line " + std::to_string(number) + " not understood: " + quoted;
}

// Empty places never clash, because ControlHolding finds nothing for key 0.
bool Clashes(const TBindings& placed, const TControlKeys& keys) {
  for (uint16_t key : keys)
    if (ControlHolding(placed, key)) return true;
  return false;
}

}  // namespace

TControlsReading ReadControlsLines(const std::vector<std::string>& lines) {
  TControlsReading reading;
  // All lines are gathered before any key is placed, since an early control's defaults depend on
  // what later controls' lines took.
  std::array<std::optional<TLine>, ControlCount> given;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
    const std::optional<TLine> line = ParseLine(lines[i], number);
    // The first readable line for a control stands; a later one for the same control only earns a
    // complaint.
    if (!line || given[line->Control]) {
      reading.Complaints.push_back(Complaint(number, lines[i]));
      continue;
    }
    given[line->Control] = line;
  }
  // Controls take their keys in order; a line whose key an earlier control holds is refused, and
  // a default key that a line took elsewhere is left out.
  TBindings placed{};
  for (std::size_t control = 0; control < ControlCount; ++control) {
    if (given[control] && Clashes(placed, given[control]->Keys)) {
      reading.Complaints.push_back(Complaint(given[control]->Number, lines[static_cast<std::size_t>(given[control]->Number - 1)]));
      // Dropping the line sends this control to its defaults below, and its keys stop counting as
      // taken from here on.
      given[control].reset();
    }
    if (given[control]) {
      placed[control] = given[control]->Keys;
      continue;
    }
    std::size_t count = 0;
    // Defaults are packed to the front as some drop out. With the line "player2.fire K", player
    // one's accelerate loses K and gets Up, Numpad8 and an empty place.
    for (uint16_t key : DefaultBindings[control]) {
      bool takenByLine = false;
      for (const auto& other : given)
        if (other && std::find(other->Keys.begin(), other->Keys.end(), key) != other->Keys.end()) takenByLine = true;
      if (key != 0 && !takenByLine && !ControlHolding(placed, key)) placed[control][count++] = key;
    }
  }
  reading.Bindings = placed;
  return reading;
}

std::optional<TControlLine> ParseControlsLine(const std::string& text) {
  const std::optional<TLine> line = ParseLine(text, 0);
  if (!line) return std::nullopt;
  return TControlLine{line->Control, line->Keys};
}

// A control without keys is written as its bare name, which ParseLine reads back as no keys, so a
// cleared control does not regain its defaults.
std::vector<std::string> ControlsLines(const TBindings& bindings) {
  std::vector<std::string> lines;
  for (std::size_t control = 0; control < ControlCount; ++control) {
    std::string line = ControlName(control);
    for (uint16_t key : bindings[control])
      if (key != 0) line += " " + KeyLabel(key);
    lines.push_back(line);
  }
  return lines;
}

TControlsReading LoadControlsFile() {
  std::ifstream file(ControlsFileName, std::ios::binary);
  if (!file) return {};
  // The 2 leaves room for a carriage return and line feed per line, so at most 64 * 202 = 12928
  // bytes are read.
  std::string bytes(MostLines * (LongestLine + 2), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  std::vector<std::string> lines;
  std::istringstream text(bytes);
  std::string line;
  while (lines.size() < MostLines && std::getline(text, line)) {
    // The file is read in binary, so the carriage return is still here; left in, it would make a
    // blank line count as text and draw a complaint.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > LongestLine) line.resize(LongestLine);
    lines.push_back(line);
  }
  return ReadControlsLines(lines);
}

void SaveControlsFile(const TBindings& bindings) { WriteSettingsLines(ControlsFileName, ControlsLines(bindings)); }
