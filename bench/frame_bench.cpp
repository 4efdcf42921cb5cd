// The cost of one playing frame: a busy scene of ships, enemies and shots, and the peak of a round
// with sound off and on.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "audio/Mixer.h"
#include "bench/PeakRound.h"
#include "sprites/Ammo.h"

namespace {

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

// The peak of a round, sound off (0) and on (1): with sound on each frame's sounds go to the mixer
// as the window game's do. Both play the same frames of the same round (a fixed count), so the
// sprite counters match. Run with SDL's disk audio driver (SDL_DISKAUDIOFILE=/dev/null).
void BM_PlayingFramePeak(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  TGameForm& form = game.Form();
  headless.Sound.Record = false;
  std::unique_ptr<TMixer> mixer;
  if (state.range(0) == 1) {
    mixer = TMixer::Open();
    if (!mixer) return state.SkipWithError("no sound device");
    headless.Sound.SetOutput(mixer.get());
  } else {
    headless.Key(vk::F5);  // F5: sound off, as a player turns it off
  }
  StartPeakRound(form);
  for (auto _ : state) {
    form.PlayingFrame();
    headless.Sound.EndFrame();
  }
  ReportSprites(state, form.DXSpriteEngine->Engine);
}
BENCHMARK(BM_PlayingFramePeak)->ArgName("sound")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
