// The skill table.
#include "pilots/PilotLevel.h"

#include <cstddef>

namespace {

constexpr TPilotSkill Skills[] = {
    // level               name      react aim  hold  cone dodge away look
    {TPilotLevel::Person, "person", 0, 0, 1, 0, 0, 0, 0},
    {TPilotLevel::Easy, "easy", 24, 24, 40, 8, 0, 0, 0},
    {TPilotLevel::Normal, "normal", 6, 20, 40, 14, 35, 70, 75},
    {TPilotLevel::Hard, "hard", 2, 1, 40, 20, 45, 120, 120},
};

// Rows as earlier rules had them, up to and including `Until`.
struct TFormerSkill {
  TPilotRules Until;
  TPilotSkill Skill;
};
constexpr TFormerSkill FormerSkills[] = {
    {TPilotRules::First, {TPilotLevel::Hard, "hard", 2, 0, 40, 20, 45, 120, 120}},
};

}  // namespace

const TPilotSkill& SkillOf(TPilotLevel level, TPilotRules rules) {
  for (const TFormerSkill& former : FormerSkills)
    if (rules <= former.Until && level == former.Skill.Level) return former.Skill;
  return Skills[static_cast<std::size_t>(level)];
}

TPilotLevel NextPilotLevel(TPilotLevel level) {
  // From Hard, (3 + 1) % 4 gives 0, which is Person again.
  return static_cast<TPilotLevel>((static_cast<std::size_t>(level) + 1) % std::size(Skills));
}

std::optional<TPilotLevel> PilotLevelNamed(std::string_view name) {
  for (const TPilotSkill& skill : Skills)
    if (name == skill.Name) return skill.Level;
  return std::nullopt;
}
