// The peak of a round for the benchmarks: both waves in flight, hunting two ships that cannot die.
#pragma once
#include <cstdint>

#include "sprites/Enemy.h"
#include "sprites/Mies.h"
#include "tests/Fixture.h"

constexpr int32_t Sturdy = 1000000000;  // hit points nobody can shoot away during a run

// Player ships that cannot die, so the round never ends while it is measured.
inline void MakePlayersSturdy(TSpriteEngine& engine) {
  for (TSprite* sprite : engine.Children()) {
    if (auto* ship = dynamic_cast<TMies*>(sprite)) ship->HitPoints = Sturdy;
  }
}

// Starts a round, spawns both waves and runs it until the shots in flight reach a steady count:
// every aligned enemy fires at its reload rate and the wingmen fire with their leaders.
inline void StartPeakRound(TGameForm& form) {
  form.StartGame();
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  MakePlayersSturdy(engine);
  for (int32_t frame : {1500, 1501, 1502, 1503, 1504, 3500, 3501, 3502, 3503, 3504}) {
    form.GameFrame = frame;
    form.RunWaveSchedule();
  }
  form.GameFrame = 5000;
  for (int i = 0; i < 400; ++i) form.PlayingFrame();
}
