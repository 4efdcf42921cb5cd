// Who flies a ship: a person, or a computer pilot at one of three skill levels, each a row of one
// table.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class TPilotLevel : uint8_t { Person, Easy, Normal, Hard };

// The rules pilots fly by. A replay keeps the rules its round was flown by, so a later build plays
// it as it was recorded.
enum class TPilotRules : uint8_t {
  First = 1,      // the two ships of one side could fly on top of each other; hard aimed without error
  KeepApart = 2,  // the wingman gives way to its leader; every level draws an aim error from its seed
};
constexpr TPilotRules CurrentPilotRules = TPilotRules::KeepApart;

// How well a computer pilot flies. Only these numbers differ between the levels; the rules and
// the controls are the same for all.
struct TPilotSkill {
  TPilotLevel Level;
  const char* Name;           // as F8/F9, "options.txt", --pilot and the script driver spell it
  int32_t ReactionFrames;     // frames between seeing the game and acting on it
  int32_t AimErrorHeading;    // largest aim error, 256ths of a turn, drawn afresh now and then
  int32_t AimHoldFrames;      // how long one drawn aim error lasts
  int32_t FireConePixels;     // how far off the line of fire a target may be and still be shot at
  int32_t DodgePixels;        // enemy shots predicted to pass closer than this are dodged
  int32_t KeepAwayPixels;     // the distance kept from enemies (0: flies straight at them)
  int32_t LookAheadFrames;    // how far ahead enemy shots are followed
};

// The person's row first, then easy, normal and hard, as the rules had them.
const TPilotSkill& SkillOf(TPilotLevel level, TPilotRules rules = CurrentPilotRules);
// person -> easy -> normal -> hard -> person.
TPilotLevel NextPilotLevel(TPilotLevel level);
std::optional<TPilotLevel> PilotLevelNamed(std::string_view name);
inline const char* PilotLevelName(TPilotLevel level) { return SkillOf(level).Name; }
