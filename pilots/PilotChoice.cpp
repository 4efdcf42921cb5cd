// Reading and writing the pilot choices: the file's lines, the command line's and the replays'.
#include "pilots/PilotChoice.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tuning/OptionsFile.h"

namespace {

// Turns pilot choices into text and back. One parser serves both spellings, switching only its
// separators, and raises std::invalid_argument on anything malformed. Reading the options file
// runs each pilot line through that parser and keeps just the level, and writing puts back levels
// alone, so seeds and rules travel only through the command line, script driver and replay forms.
constexpr std::string_view PilotWord = "pilot";

// A whole number within `highest`, nothing else.
std::optional<uint64_t> Number(std::string_view text, uint64_t highest) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading space or sign and stops at the first non-digit, so "42x" is caught
  // by the end check and an overflow by the error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > highest) return std::nullopt;
  return value;
}

}  // namespace

TPilotSeat ParsePilotSeat(const std::string& text, bool commandLine) {
  const char levelSeparator = commandLine ? '=' : ' ';
  const char seedSeparator = commandLine ? ':' : ' ';
  const auto refuse = [&] {
    return std::invalid_argument(commandLine ? "a pilot is N=LEVEL or N=LEVEL:SEED with N 1 or 2 and LEVEL person, easy, normal or hard: '" + text + "'"
                                             : "a pilot is N LEVEL [SEED [RULES]] with N 1 or 2, LEVEL person, easy, normal or hard and RULES 1 or 2: '" + text + "'");
  };
  const std::string_view all = text;
  const std::size_t levelAt = all.find(levelSeparator);
  if (levelAt == std::string_view::npos) throw refuse();
  const std::optional<uint64_t> player = Number(all.substr(0, levelAt), PilotPlayerCount);
  if (!player || *player < 1) throw refuse();
  std::string_view rest = all.substr(levelAt + 1);
  const std::size_t seedAt = rest.find(seedSeparator);
  // Without a seed separator seedAt is npos, and substr then takes the whole rest as the level.
  const std::optional<TPilotLevel> level = PilotLevelNamed(rest.substr(0, seedAt));
  if (!level) throw refuse();
  TPilotSeat seat{static_cast<int>(*player), {*level, std::nullopt}};
  if (seedAt != std::string_view::npos) {
    rest = rest.substr(seedAt + 1);
    // The command line has no rules part, so anything after its seed stays in the number and is
    // refused.
    const std::size_t rulesAt = commandLine ? std::string_view::npos : rest.find(' ');
    const std::optional<uint64_t> seed = Number(rest.substr(0, rulesAt), UINT32_MAX);
    if (!seed) throw refuse();
    seat.Choice.Seed = static_cast<uint32_t>(*seed);
    if (rulesAt != std::string_view::npos) {
      // "2 hard 42 1" gives player 2 seed 42 and the first rules; without the last number the
      // current rules stand and RulesGiven stays false.
      const std::optional<uint64_t> rules = Number(rest.substr(rulesAt + 1), static_cast<uint64_t>(CurrentPilotRules));
      if (!rules || *rules < static_cast<uint64_t>(TPilotRules::First)) throw refuse();
      seat.Choice.Rules = static_cast<TPilotRules>(*rules);
      seat.RulesGiven = true;
    }
  }
  return seat;
}

std::string PilotSeatText(int player, const TPilotChoice& choice) {
  // A missing seed is written as 0, which reads back as a given seed of 0.
  return std::to_string(player) + " " + PilotLevelName(choice.Level) + " " + std::to_string(choice.Seed.value_or(0)) +
         " " + std::to_string(static_cast<int>(choice.Rules));
}

TPilotChoices ReadPilotOptions(const std::string& fileName) {
  std::string problem;
  TPilotChoices choices{};
  for (const std::string& line : ReadOptionsLines(fileName, problem)) {
    // The length check keeps the substr below in range; its std::out_of_range would slip past the
    // catch.
    if (OptionsWord(line) != PilotWord || line.size() <= PilotWord.size()) continue;
    try {
      const TPilotSeat seat = ParsePilotSeat(line.substr(PilotWord.size() + 1), false);
      // The parser admits only players 1 and 2, so the index fits. A later line for the same
      // player wins.
      choices[static_cast<std::size_t>(seat.Player - 1)].Level = seat.Choice.Level;
    } catch (const std::invalid_argument&) {
      // A line spoiled by hand leaves that ship to a person.
    }
  }
  return choices;
}

bool WritePilotOptions(const std::string& fileName, const TPilotChoices& choices) {
  std::vector<std::string> lines;
  for (int player = 1; player <= PilotPlayerCount; ++player) {
    const TPilotLevel level = choices[static_cast<std::size_t>(player - 1)].Level;
    // A person gets no line, since reading defaults to one.
    if (level != TPilotLevel::Person)
      lines.push_back(std::string(PilotWord) + " " + std::to_string(player) + " " + PilotLevelName(level));
  }
  return ReplaceOptionsLines(fileName, {PilotWord}, lines);
}
