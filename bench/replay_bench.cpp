// A replay's jump back at the peak of a round: the nearest mark restored and up to a second of
// frames run unseen to the target, then its picture presented.
#include <benchmark/benchmark.h>

#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "replay/Screenshots.h"
#include "tests/Fixture.h"

namespace {

// Each iteration jumps back to a frame 58 or 59 frames past the mark before it, the longest run a
// jump back makes while the marks stand a second apart.
void BM_ReplayJumpBackAtPeak(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  TScreenshots screenshots(*headless.Form, headless.Input);
  // Ships that cannot die, the players' firing all the time, so both waves fly and every ship fires
  // until the end.
  TReplayPlayer player(*headless.Form, headless.Input, {headless.Pads, headless.Sound, headless.Pilots}, screenshots,
                       ReadReplay("set XWingParams.HitPoints 1000000000\nset TieFigParams.HitPoints 1000000000\n"
                                  "set TieDefParams.HitPoints 1000000000\nstart\nkeydown Q\nheld Space\nframes 5000\n",
                                  "peak"));
  player.Begin();
  headless.Frames(3700);
  int64_t target = 3659;
  for (auto _ : state) {
    player.JumpTo(target);
    target = target == 3659 ? 3658 : 3659;
  }
  state.counters["sprites"] = static_cast<double>(headless.Form->DXSpriteEngine->Engine.Children().size());
}
BENCHMARK(BM_ReplayJumpBackAtPeak)->Unit(benchmark::kMillisecond);

}  // namespace
