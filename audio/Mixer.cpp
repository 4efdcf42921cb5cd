// The mixer: opening SDL_mixer, loading the built-in sounds, and the audio thread's two hooks
// around each buffer (start the queued sounds; limit the finished mix).
#include "audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

#include "audio/Limiter.h"
#include "audio/SoundFiles.h"
#include "audio/StartQueue.h"
#include "sound/SoundCatalogue.h"

namespace {

constexpr int Rate = 44100;
constexpr int BufferFrames = 1024;  // 23 ms a buffer
constexpr int CutFadeMs = 5;

using Clock = std::chrono::steady_clock;

}  // namespace

struct TMixer::TState {
  std::array<Mix_Chunk*, SoundCount> Chunks{};
  TStartQueue Queue;
  // The key of the start each channel plays, for cutting it (the audio thread's alone).
  std::vector<TSoundKey> ChannelKeys;
  std::atomic<int32_t> VolumePercent{100};
  TLimiter Limiter;
  Clock::time_point BufferStart;
  std::atomic<uint64_t> Buffers{0};
  std::atomic<uint32_t> LastNanoseconds{0};

  ~TState() {
    for (Mix_Chunk* chunk : Chunks)
      if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

// The balance of a pan: the far side fades, the near side stays whole.
void Place(int channel, int32_t pan) {
  const auto side = [](int32_t away) { return static_cast<Uint8>(255 * (100 - away) / 100); };
  Mix_SetPanning(channel, side(pan > 0 ? pan : 0), side(pan < 0 ? -pan : 0));
}

// A start taken back by a network game's correction fades out, short enough not to be heard as
// part of the game, long enough not to click.
void Cut(TMixer::TState& mixer, TSoundKey key) {
  for (std::size_t channel = 0; channel < mixer.ChannelKeys.size(); ++channel)
    if (mixer.ChannelKeys[channel] == key && Mix_Playing(static_cast<int>(channel)))
      Mix_FadeOutChannel(static_cast<int>(channel), CutFadeMs);
}

// SDL_mixer runs the music hook first in each buffer, before it mixes the channels: the queued
// sounds start here, so they sound in this very buffer.
void SDLCALL StartQueued(void* state, Uint8*, int) {
  auto& mixer = *static_cast<TMixer::TState*>(state);
  mixer.BufferStart = Clock::now();
  // Silenced voices stop, so that turning the sound back on does not bring back their tails.
  if (mixer.VolumePercent.load(std::memory_order_relaxed) == 0) Mix_HaltChannel(-1);
  TQueuedSound queued;
  while (mixer.Queue.Pop(queued)) {
    if (queued.Cut) {
      Cut(mixer, queued.Key);
      continue;
    }
    const TSoundStart& start = queued.Start;
    const int tag = static_cast<int>(start.Sound);
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0) channel = Mix_GroupOldest(tag);  // the cap: the oldest voice gives way
    if (channel < 0 || Mix_PlayChannel(channel, mixer.Chunks[start.Sound], 0) < 0) continue;
    mixer.ChannelKeys[static_cast<std::size_t>(channel)] = queued.Key;
    // A channel loses its effects when it stops, so the place is set after the start.
    Place(channel, start.Pan);
  }
}

// After the channels: the limiter, and the buffer's cost.
void SDLCALL FinishBuffer(void* state, Uint8* stream, int bytes) {
  auto& mixer = *static_cast<TMixer::TState*>(state);
  const float gain = static_cast<float>(TMixer::Headroom * mixer.VolumePercent.load(std::memory_order_relaxed)) / 100.0f;
  mixer.Limiter.Process(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / 4, gain);
  const auto cost = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - mixer.BufferStart);
  mixer.LastNanoseconds.store(static_cast<uint32_t>(cost.count()), std::memory_order_relaxed);
  mixer.Buffers.fetch_add(1, std::memory_order_release);
}

}  // namespace

std::unique_ptr<TMixer> TMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto state = std::make_unique<TState>();
  Mix_AllocateChannels(TotalVoices());
  state->ChannelKeys.resize(static_cast<std::size_t>(TotalVoices()));
  int channel = 0;
  for (std::size_t sound = 0; sound < SoundCount; ++sound) {
    const std::span<const unsigned char> file = SoundFile(sound);
    state->Chunks[sound] = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    Mix_GroupChannels(channel, channel + Sounds[sound].Voices - 1, static_cast<int>(sound));
    channel += Sounds[sound].Voices;
  }
  for (Mix_Chunk* chunk : state->Chunks) {
    if (chunk == nullptr) {
      state.reset();
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
  }
  Mix_Volume(-1, MIX_MAX_VOLUME / TMixer::Headroom);
  Mix_HookMusic(StartQueued, state.get());
  Mix_SetPostMix(FinishBuffer, state.get());
  return std::unique_ptr<TMixer>(new TMixer(std::move(state)));
}

TMixer::TMixer(std::unique_ptr<TState> state) : State(std::move(state)) {}

TMixer::~TMixer() {
  // The hooks go first, while what they reach still exists; closing waits for the audio thread.
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  State.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TMixer::Start(std::size_t sound, int32_t pan, TSoundKey key) {
  if (sound < SoundCount) State->Queue.Push({{sound, pan}, key, false});
}

void TMixer::Cut(TSoundKey key) { State->Queue.Push({{}, key, true}); }

void TMixer::SetVolume(int32_t percent) { State->VolumePercent.store(percent, std::memory_order_relaxed); }

uint64_t TMixer::BuffersMixed() const { return State->Buffers.load(std::memory_order_acquire); }

uint32_t TMixer::LastBufferNanoseconds() const {
  return State->LastNanoseconds.load(std::memory_order_relaxed);
}
