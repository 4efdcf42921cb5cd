// Snapshots at the peak of a round: saving the whole game, and restoring it across a few frames
// (sprites born and gone in between), as a rollback does.
#include <benchmark/benchmark.h>

#include "bench/PeakRound.h"
#include "snapshot/GameState.h"

namespace {

void BM_SnapshotSavePeak(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  StartPeakRound(game.Form());
  TGameState gameState(game.Form(), headless.Input, &headless.Sound, &headless.Pads);
  TSnapshot snapshot;
  for (auto _ : state) {
    gameState.Save(snapshot);
    benchmark::DoNotOptimize(snapshot.Bytes.data());
  }
  state.counters["sprites"] = static_cast<double>(game.Form().DXSpriteEngine->Engine.Children().size());
  state.counters["bytes"] = static_cast<double>(snapshot.Bytes.size());
}
BENCHMARK(BM_SnapshotSavePeak)->Unit(benchmark::kMicrosecond);

// Each iteration restores two snapshots four frames apart, one after the other: the time per
// iteration is that of two restores.
void BM_SnapshotLoadPeakTwice(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  StartPeakRound(game.Form());
  TGameState gameState(game.Form(), headless.Input, &headless.Sound, &headless.Pads);
  TSnapshot before, after;
  gameState.Save(before);
  for (int i = 0; i < 4; ++i) game.Form().PlayingFrame();
  gameState.Save(after);
  for (auto _ : state) {
    gameState.Load(before);
    gameState.Load(after);
  }
  state.counters["sprites"] = static_cast<double>(game.Form().DXSpriteEngine->Engine.Children().size());
}
BENCHMARK(BM_SnapshotLoadPeakTwice)->Unit(benchmark::kMicrosecond);

}  // namespace
