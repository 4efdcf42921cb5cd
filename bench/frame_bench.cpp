// The cost of one playing frame: a busy scene of ships, enemies and shots, and the peak of a round.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sprites/Ammo.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"
#include "tests/Fixture.h"

namespace {

constexpr int32_t Sturdy = 1000000000;  // hit points nobody can shoot away during a run

// Player ships that cannot die, so the round never ends while it is measured.
void MakePlayersSturdy(TSpriteEngine& engine) {
  for (TSprite* sprite : engine.Children()) {
    if (auto* ship = dynamic_cast<TMies*>(sprite)) ship->HitPoints = Sturdy;
  }
}

void ReportSprites(benchmark::State& state, const TSpriteEngine& engine) {
  int shots = 0;
  for (TSprite* sprite : engine.Children()) shots += dynamic_cast<TAmmo*>(sprite) != nullptr;
  state.counters["sprites"] = static_cast<double>(engine.Children().size());
  state.counters["shots"] = shots;
}

// Two ships, 30 enemies that never fire or die, and 300 enemy shots standing below the ships:
// every shot runs its collision scan over every sprite in every frame.
void BM_PlayingFrameBusy(benchmark::State& state) {
  GameFixture game;
  game.Start();
  TGameForm& form = game.Form();
  form.StartGame();
  form.GameFrame = 5000;  // past the wave schedule
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  MakePlayersSturdy(engine);
  form.SquadronCount = 2;  // fighters
  for (int i = 0; i < 30; ++i) {
    auto* enemy = new TEnemy(&engine);
    enemy->PosX = 5000 + (i % 10) * 5500;
    enemy->PosY = 25000 + (i / 10) * 6000;
    enemy->ReloadTime = INT32_MAX;
    enemy->HitPoints = Sturdy;
  }
  for (int i = 0; i < 300; ++i) {
    auto* shot = new TAmmo(&engine);
    shot->PosX = 1000 + (i % 30) * 2000;
    shot->PosY = 30000 + (i / 30) * 1500;
    shot->ArenaWidth = 64000;
    shot->ArenaHeight = 48000;
  }
  for (auto _ : state) form.PlayingFrame();
  ReportSprites(state, engine);
}
BENCHMARK(BM_PlayingFrameBusy)->Unit(benchmark::kMicrosecond);

// Both waves in flight and hunting two ships that stand still: every aligned enemy fires at its
// reload rate and the wingmen fire with their leaders.
void BM_PlayingFramePeak(benchmark::State& state) {
  GameFixture game;
  game.Start();
  TGameForm& form = game.Form();
  form.StartGame();
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  MakePlayersSturdy(engine);
  for (int32_t frame : {1500, 1501, 1502, 1503, 1504, 3500, 3501, 3502, 3503, 3504}) {
    form.GameFrame = frame;
    form.RunWaveSchedule();
  }
  form.GameFrame = 5000;
  for (int i = 0; i < 400; ++i) form.PlayingFrame();  // until the shots reach a steady count
  for (auto _ : state) form.PlayingFrame();
  ReportSprites(state, engine);
}
BENCHMARK(BM_PlayingFramePeak)->Unit(benchmark::kMicrosecond);

}  // namespace
