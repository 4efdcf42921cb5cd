// The pilots' seat in the game: choosing with F8 and F9, seeding at a round's start, and handing
// each frame's decisions to the ships through the same controls a person uses.
#include "pilots/Pilots.h"

#include <cstddef>

#include "shell/FunctionKeys.h"
#include "shell/GameForm.h"
#include "tuning/OptionsFile.h"

namespace {

constexpr int32_t ChoiceLife = 200;   // frames the log shows a choice
constexpr int32_t ProblemLife = 500;  // frames it shows a file that cannot be saved
constexpr uint32_t SeedSpread = 0x9E3779B9u;  // keeps two clock-seeded pilots apart

// Player one's ship controls as the input states its keys hold.
constexpr std::pair<TInputState, TShipControl> PlayerOneControls[] = {
    {InputUp, TShipControl::Accelerate}, {InputDown, TShipControl::Brake},
    {InputLeft, TShipControl::TurnLeft},  {InputRight, TShipControl::TurnRight},
    {InputButton1, TShipControl::Fire},
};

const char* const PlayerNames[PilotPlayerCount] = {"Player one", "Player two"};

std::size_t Index(int player) { return static_cast<std::size_t>(player - 1); }

}  // namespace

bool TPilots::TPilotKeyboard::IsDown(uint16_t virtualKey) const {
  if (Pilots.PlayerOneSteered)
    for (const auto& [state, control] : PlayerOneControls)
      for (int32_t key : PlayerOneKeys[state])
        if (key != 0 && key == virtualKey) return Pilots.Decided[0].test(static_cast<std::size_t>(control));
  return Keys.IsDown(virtualKey);
}

TPilots::TPilots(TInputHub& hub, const TKeyboard& keyboard) : FormKeyboard(keyboard, *this) {
  hub.Controllers.push_back([this] { BeforeFrame(); });
  hub.Taps.push_back([this](const TInputEvent& event) {
    if (event.Kind == TInputEvent::Frame) AfterFrame(event.TimeOfDayMs);
    if (event.Kind == TInputEvent::KeyDown && !event.Taken) FunctionKey(event.Key);
  });
}

void TPilots::LoadOptions() {
  const TPilotChoices kept = ReadPilotOptions(OptionsFileName);
  for (std::size_t p = 0; p < Chosen.size(); ++p) Chosen[p].Level = kept[p].Level;
}

void TPilots::Choose(int player, const TPilotChoice& choice) {
  Chosen[Index(player)] = choice;
  // Takes the ship at once, also in the middle of a round.
  if (choice.Seed) RoundSeeds[Index(player)] = *choice.Seed;
  RoundRules[Index(player)] = choice.Rules;
  Seat(player, RoundSeeds[Index(player)]);
  if (player == 2 && choice.Level == TPilotLevel::Person && GameForm) GameForm->SetPlayerTwoControls({});
}

std::string TPilots::Text(int player) const {
  const TPilotChoice& choice = Chosen[Index(player)];
  if (choice.Level == TPilotLevel::Person) return PilotLevelName(choice.Level);
  return std::string(PilotLevelName(choice.Level)) + " " + std::to_string(choice.Seed.value_or(RoundSeeds[Index(player)]));
}

TPilotChoices TPilots::RoundState() const {
  TPilotChoices state;
  for (std::size_t p = 0; p < state.size(); ++p) state[p] = {Chosen[p].Level, RoundSeeds[p], RoundRules[p]};
  return state;
}

void TPilots::PutBack(const TPilotChoices& state) {
  for (int player = 1; player <= PilotPlayerCount; ++player) {
    const TPilotChoice& recorded = state[Index(player)];
    Chosen[Index(player)].Level = recorded.Level;
    RoundSeeds[Index(player)] = recorded.Seed.value_or(0);
    RoundRules[Index(player)] = recorded.Rules;
    Seat(player, RoundSeeds[Index(player)]);
  }
}

void TPilots::Keep(TKept& into) const {
  into.Chosen = Chosen;
  for (std::size_t p = 0; p < Flying.size(); ++p) {
    into.Flying[p] = Flying[p] != nullptr;
    if (Flying[p]) Flying[p]->Keep(into.Pilots[p]);
    else into.Pilots[p] = {};
  }
  into.RoundSeeds = RoundSeeds;
  into.RoundRules = RoundRules;
  into.Decided = Decided;
  into.PlayerOneSteered = PlayerOneSteered;
  into.ScreenBefore = ScreenBefore;
}

void TPilots::PutKept(const TKept& kept) {
  Chosen = kept.Chosen;
  for (std::size_t p = 0; p < Flying.size(); ++p)
    Flying[p] = kept.Flying[p] ? std::make_unique<TPilot>(kept.Pilots[p]) : nullptr;
  RoundSeeds = kept.RoundSeeds;
  RoundRules = kept.RoundRules;
  Decided = kept.Decided;
  PlayerOneSteered = kept.PlayerOneSteered;
  ScreenBefore = kept.ScreenBefore;
}

void TPilots::Seat(int player, uint32_t seed) {
  const TPilotLevel level = Chosen[Index(player)].Level;
  Flying[Index(player)] =
      level == TPilotLevel::Person ? nullptr : std::make_unique<TPilot>(level, seed, RoundRules[Index(player)]);
}

void TPilots::BeforeFrame() {
  PlayerOneSteered = false;
  Decided = {};
  if (!GameForm) return;
  TGameForm& form = *GameForm;
  ScreenBefore = form.ScreenState;
  if (form.ScreenState != ssPlaying || Off() || (!Flying[0] && !Flying[1])) return;
  SeeGame(form, View);
  for (int player = 1; player <= PilotPlayerCount; ++player)
    if (Flying[Index(player)]) Decided[Index(player)] = Flying[Index(player)]->Decide(View, player);
  PlayerOneSteered = Flying[0] != nullptr;
  if (Flying[1]) form.SetPlayerTwoControls(Decided[1]);
}

void TPilots::AfterFrame(uint32_t clock) {
  if (!GameForm || ScreenBefore == ssPlaying || GameForm->ScreenState != ssPlaying) return;
  // The frame in which the menu started a round: each pilot gets the round's seed, from the time
  // of day the frame ran with (the device's clock has moved on by now), so running the frame
  // again seeds the same. A person's ship has none: a round people begin is recorded without
  // pilots, and a pilot F8 or F9 seats in its middle is seeded from the frame alone, as its replay
  // seeds it.
  for (int player = 1; player <= PilotPlayerCount; ++player) {
    const TPilotChoice& chosen = Chosen[Index(player)];
    RoundSeeds[Index(player)] = chosen.Seed.value_or(
        chosen.Level == TPilotLevel::Person ? 0 : clock ^ (SeedSpread * static_cast<uint32_t>(player)));
    RoundRules[Index(player)] = Chosen[Index(player)].Rules;
    Seat(player, RoundSeeds[Index(player)]);
  }
  ScreenBefore = ssPlaying;
}

void TPilots::FunctionKey(uint16_t key) {
  const int player = key == KeyPilotOne ? 1 : key == KeyPilotTwo ? 2 : 0;
  if (player == 0 || !GameForm) return;
  TGameForm& form = *GameForm;
  if (Off()) {
    // This machine's line: the pilots are each machine's own, never in the shared log.
    form.PostLocalLine("Computer pilots are off in a network game", ChoiceLife);
    return;
  }
  TPilotChoice& choice = Chosen[Index(player)];
  choice.Level = NextPilotLevel(choice.Level);
  // Taken over in the middle of a round: seeded from the round's seed and the frame, so a replay
  // of the round takes the same.
  Seat(player, RoundSeeds[Index(player)] ^ (SeedSpread * static_cast<uint32_t>(form.GameFrame)));
  if (player == 2 && choice.Level == TPilotLevel::Person) form.SetPlayerTwoControls({});
  const std::string who = PlayerNames[Index(player)];
  form.PostLocalLine(choice.Level == TPilotLevel::Person ? who + ": person"
                                                      : who + ": computer, " + PilotLevelName(choice.Level),
                  ChoiceLife);
  if (!WritePilotOptions(OptionsFileName, Chosen)) form.PostLocalLine("Cannot save options.txt", ProblemLife);
}
