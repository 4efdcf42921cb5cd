// What sound costs: the sound board's share of a busy frame, and the audio callback's cost per
// buffer while a busy round plays at its real pace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "audio/Mixer.h"
#include "audio/StartQueue.h"
#include "bench/PeakRound.h"

namespace {

constexpr int64_t FramesPerSecond = 60;
constexpr int64_t SamplesPerBuffer = 1024, SampleRate = 44100;

// Each iteration is one audio buffer, timed on the audio thread from the start of SDL_mixer's
// callback to the end of the limiter. Between buffers the round runs as many frames as that much
// audio time holds. Run with SDL's disk audio driver; SDL_DISKAUDIOFILE keeps the mix for measuring.
void BM_MixerBuffer(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  TGameForm& form = game.Form();
  headless.Sound.Record = false;
  std::unique_ptr<TMixer> mixer = TMixer::Open();
  if (!mixer) return state.SkipWithError("no sound device");
  headless.Sound.SetOutput(mixer.get());
  StartPeakRound(form);
  headless.Keys.Down.set(vk::Space);
  headless.Keys.Down.set('Q');

  const uint64_t firstBuffer = mixer->BuffersMixed();
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t buffer = mixer->BuffersMixed();
    const int64_t audioSamples = static_cast<int64_t>(buffer - firstBuffer) * SamplesPerBuffer;
    for (; frames * SampleRate < audioSamples * FramesPerSecond; ++frames) {
      form.PlayingFrame();
      headless.Sound.EndFrame();
    }
    while (mixer->BuffersMixed() == buffer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.SetIterationTime(static_cast<double>(mixer->LastBufferNanoseconds()) / 1e9);
  }
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_MixerBuffer)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The mixer's side of the frame loop, without the audio thread: each start is pushed onto the ring
// and taken off at once, so the ring never fills.
struct DrainedQueue : TSoundOutput {
  TStartQueue Queue;
  void Start(std::size_t sound, int32_t pan, TSoundKey key) override {
    Queue.Push({{sound, pan}, key, false});
    TQueuedSound taken;
    Queue.Pop(taken);
  }
  void Cut(TSoundKey) override {}
  void SetVolume(int32_t) override {}
};

// A busy frame's events as the board sees them (every enemy and player firing, a dozen hits, a few
// explosions, spread across the arena), then the frame closed into the queue.
void BM_SoundBoardFrame(benchmark::State& state) {
  GameFixture game;
  THeadless& headless = game.Start();
  headless.Sound.Record = false;
  DrainedQueue output;
  headless.Sound.SetOutput(&output);
  const std::pair<TGameEvent, int> frameEvents[] = {
      {TGameEvent::EnemyShot, 30}, {TGameEvent::PlayerShot, 2}, {TGameEvent::Hit, 12}, {TGameEvent::Explosion, 3}};
  for (auto _ : state) {
    int32_t x = 0;
    for (const auto& [event, count] : frameEvents)
      for (int i = 0; i < count; ++i) RaiseGameEvent({event, x = (x + 97) % 640, 640, 0});
    headless.Sound.EndFrame();
  }
}
BENCHMARK(BM_SoundBoardFrame)->Unit(benchmark::kNanosecond);

}  // namespace
