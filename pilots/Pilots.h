// The computer pilots as controllers of the two ships: F8 and F9 choose them, each frame they
// decide their ship's five controls from the game they see, and those reach the ship as a
// person's would (player one's as keys of its input states, player two's as its flags).
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "input/InputHub.h"
#include "pilots/Pilot.h"
#include "pilots/PilotChoice.h"
#include "pilots/PilotView.h"
#include "platform/DXInput.h"
#include "shell/PlayerKeys.h"

class TPilots {
 public:
  // Joins the hub's frames (before they run, to decide; after, to see a round start) and its
  // delivered F8 and F9. `keyboard` is what the form would read for player one without pilots.
  // The hub and the keyboard must outlive it; it acts on the form through GameForm while there is one.
  TPilots(TInputHub& hub, const TKeyboard& keyboard);
  TPilots(const TPilots&) = delete;
  TPilots& operator=(const TPilots&) = delete;

  // What the form is built with: `keyboard`, but player one's ship keys held as its pilot decides
  // while one flies it.
  const TKeyboard& Keyboard() const { return FormKeyboard; }

  // Called once the form exists: the choices kept in "options.txt".
  void LoadOptions();
  // A choice from the command line or the script driver: no message, not saved; it takes the ship
  // at once, with the given seed or the round's.
  void Choose(int player, const TPilotChoice& choice);
  const TPilotChoices& Choices() const { return Chosen; }
  // "person", or the level and the seed of the round under way or the next ("hard 42").
  std::string Text(int player) const;

  // What a recorded round starts from: each ship's level with its round's seed and rules.
  TPilotChoices RoundState() const;
  // A recorded round's pilots, put back quietly right before it starts; unsaved.
  void PutBack(const TPilotChoices& state);

  // Whether a network game is under way: there the pilots are off.
  std::function<bool()> Networked;

  // What the pilots keep between frames, for snapshots: the choices, each ship's pilot, and the
  // frame's decisions.
  struct TKept {
    TPilotChoices Chosen{};
    std::array<bool, PilotPlayerCount> Flying{};
    std::array<TPilot::TKept, PilotPlayerCount> Pilots;
    std::array<uint32_t, PilotPlayerCount> RoundSeeds{};
    std::array<TPilotRules, PilotPlayerCount> RoundRules{CurrentPilotRules, CurrentPilotRules};
    std::array<TShipControls, PilotPlayerCount> Decided{};
    bool PlayerOneSteered = false;
    uint8_t ScreenBefore = 0;
  };
  void Keep(TKept& into) const;
  // Takes the state back as it was kept, quietly: no message, nothing saved.
  void PutKept(const TKept& kept);

  // The controls a pilot decided for the frame last run (none for a person's ship).
  TShipControls LastControls(int player) const { return Decided[static_cast<std::size_t>(player - 1)]; }

 private:
  class TPilotKeyboard : public TKeyboard {
   public:
    TPilotKeyboard(const TKeyboard& keys, const TPilots& pilots) : Keys(keys), Pilots(pilots) {}
    bool IsDown(uint16_t virtualKey) const override;
    bool Foreground() const override { return Keys.Foreground(); }

   private:
    const TKeyboard& Keys;
    const TPilots& Pilots;
  };

  TPilotKeyboard FormKeyboard;
  TPilotChoices Chosen{};
  // Each ship's pilot for the round under way, seeded at its start; none for a person.
  std::array<std::unique_ptr<TPilot>, PilotPlayerCount> Flying;
  std::array<uint32_t, PilotPlayerCount> RoundSeeds{};
  // The rules each ship's pilot flies the round by: a replay's may be older ones.
  std::array<TPilotRules, PilotPlayerCount> RoundRules{CurrentPilotRules, CurrentPilotRules};
  std::array<TShipControls, PilotPlayerCount> Decided{};
  bool PlayerOneSteered = false;  // the frame being run takes player one's keys from its pilot
  uint8_t ScreenBefore = 0;
  TPilotView View;

  bool Off() const { return Networked && Networked(); }
  void BeforeFrame();
  // `clock`: the time of day the frame ran with.
  void AfterFrame(uint32_t clock);
  void FunctionKey(uint16_t key);
  // A fresh pilot for the player's chosen level and the round's rules, or none for a person.
  void Seat(int player, uint32_t seed);
};
