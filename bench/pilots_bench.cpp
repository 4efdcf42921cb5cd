// The cost of two hard pilots at the peak of a round, beside the playing frame they decide for
// (BM_PlayingFramePeak in frame_bench.cpp): their share should stay within 5 %.
#include <benchmark/benchmark.h>

#include "bench/PeakRound.h"
#include "pilots/Pilot.h"

namespace {

void BM_TwoHardPilotsAtPeak(benchmark::State& state) {
  GameFixture game;
  game.Start();
  TGameForm& form = game.Form();
  StartPeakRound(form);
  TPilot one(TPilotLevel::Hard, 1), two(TPilotLevel::Hard, 2);
  TPilotView view;
  for (auto _ : state) {
    SeeGame(form, view);
    benchmark::DoNotOptimize(one.Decide(view, 1));
    benchmark::DoNotOptimize(two.Decide(view, 2));
  }
  state.counters["enemies"] = static_cast<double>(view.Enemies.size());
  state.counters["shots"] = static_cast<double>(view.EnemyShots.size());
}
BENCHMARK(BM_TwoHardPilotsAtPeak)->Unit(benchmark::kMicrosecond);

}  // namespace
