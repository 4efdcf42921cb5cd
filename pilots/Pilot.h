// One computer pilot: from what it sees of the game, once a frame, the five controls of its ship.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "pilots/PilotLevel.h"
#include "base/MixRandom.h"
#include "pilots/PilotView.h"
#include "shell/PlayerKeys.h"

class TPilot {
 public:
  TPilot(TPilotLevel level, uint32_t seed, TPilotRules rules = CurrentPilotRules);

  // What a pilot keeps between frames, for snapshots.
  struct TKept {
    TPilotLevel Level = TPilotLevel::Person;
    TPilotRules Rules = CurrentPilotRules;
    uint32_t Random = 0;
    std::vector<TShipControls> Pending;  // oldest first
    int32_t AimError = 0;
    int32_t FramesSeen = 0;
  };
  void Keep(TKept& into) const;
  // The pilot as it was kept, going on with the same decisions.
  explicit TPilot(const TKept& kept);

  // The controls for the coming frame of player 1 or 2's ship; nothing once it is gone.
  TShipControls Decide(const TPilotView& view, int player);

 private:
  TPilotLevel Level;
  TPilotRules Rules;
  const TPilotSkill& Skill;
  TMixRandom Random;
  // Decisions made and not yet acted on: the pilot reacts ReactionFrames late.
  std::deque<TShipControls> Pending;
  int32_t AimError = 0;  // 256ths of a turn
  int32_t FramesSeen = 0;

  TShipControls Think(const TPilotView& view, int player) const;
};
