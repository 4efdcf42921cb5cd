// Who flies each ship, as "options.txt", --pilot, the script driver and replays give it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pilots/PilotLevel.h"

struct TPilotChoice {
  TPilotLevel Level = TPilotLevel::Person;
  std::optional<uint32_t> Seed;  // none: each round takes one from the clock
  TPilotRules Rules = CurrentPilotRules;
  bool operator==(const TPilotChoice&) const = default;
};
constexpr int PilotPlayerCount = 2;
using TPilotChoices = std::array<TPilotChoice, PilotPlayerCount>;

// The "pilot N LEVEL" lines of the file; persons for players it does not name, and for all when
// it is missing or unusable (the sound board reports an unusable file).
TPilotChoices ReadPilotOptions(const std::string& fileName);
// Rewrites the pilot lines, keeping the file's other lines; false when it cannot be written.
bool WritePilotOptions(const std::string& fileName, const TPilotChoices& choices);

// One ship's choice as text: "N LEVEL", "N LEVEL SEED" or "N LEVEL SEED RULES" (script driver,
// replays), or "N=LEVEL" / "N=LEVEL:SEED" (the command line). Raises std::invalid_argument on
// anything else.
struct TPilotSeat {
  int Player = 1;
  TPilotChoice Choice;
  bool RulesGiven = false;
};
TPilotSeat ParsePilotSeat(const std::string& text, bool commandLine);
// "N LEVEL SEED RULES", as a replay's `pilotseat` line holds it.
std::string PilotSeatText(int player, const TPilotChoice& choice);
