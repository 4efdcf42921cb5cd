// The round's timeline: the approach warnings and the two waves of three squadrons each.
#include <cstdint>

#include "base/Int32.h"
#include "shell/GameEvents.h"
#include "shell/GameForm.h"
#include "sprites/Enemy.h"

namespace {

constexpr int32_t WarningLife = 500;
constexpr int32_t WarningFrames[] = {1000, 3000};

// A wave spawns on five frames in a row: the leaders first, then the wingmen in slot order.
struct Wave {
  int32_t FirstFrame;
  bool AtBottom;         // the leaders start along the bottom edge instead of the top
  int32_t FirstSquadron;
  int32_t SlotBase;      // SquadronCount at the wave's first frame, whose enemies lead (slot 0)
};
constexpr Wave Waves[] = {{1500, false, 0, 1}, {3500, true, 3, 6}};
constexpr int32_t SpawnFrames = 5;

}  // namespace

void TGameForm::RunWaveSchedule() {
  for (int32_t frame : WarningFrames) {
    if (GameFrame != frame) continue;
    AddMessage("WARNING: Enemy ships are approaching", WarningLife);
    RaiseGameEvent({TGameEvent::Warning});
  }

  // The places assume the 640 x 480 arena; the flight model pulls a box that pokes out back in.
  const int32_t inset = 100 / DivisorAtLeastOne(ShipSize);
  const int32_t columns[] = {0, 64000 - inset, 32000 - inset};
  for (const Wave& wave : Waves) {
    if (GameFrame < wave.FirstFrame || GameFrame >= wave.FirstFrame + SpawnFrames) continue;
    SquadronCount = WrapAdd(SquadronCount, 1);
    for (int32_t column = 0; column < 3; ++column) {
      auto* enemy = new TEnemy(&DXSpriteEngine->Engine);  // the engine owns it
      enemy->PosX = columns[column];
      enemy->PosY = wave.AtBottom ? 48000 - inset : 0;
      enemy->Squadron = wave.FirstSquadron + column;
      enemy->FormationSlot = WrapSub(SquadronCount, wave.SlotBase);
    }
  }
}
