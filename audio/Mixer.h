// The sound device: SDL_mixer opened once at start-up (44100 Hz, signed 16-bit stereo, a channel
// for every voice of Sounds), playing what the sound board starts. The frame loop only queues;
// the sounds start, mix and pass the limiter on SDL's audio thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/SoundOutput.h"

class TMixer : public TSoundOutput {
 public:
  // Every channel plays at 1/Headroom and the limiter makes it up: all the voices together at
  // their peaks still fit into 16 bits before the limiter sees them.
  static constexpr int Headroom = 8;

  // Called by main once the form exists; none when SDL cannot open audio (the game stays silent).
  static std::unique_ptr<TMixer> Open();
  ~TMixer() override;
  TMixer(const TMixer&) = delete;
  TMixer& operator=(const TMixer&) = delete;

  // The sound board, at the end of a frame: queued for the audio thread's next buffer.
  void Start(std::size_t sound, int32_t pan, TSoundKey key) override;
  void Cut(TSoundKey key) override;
  void SetVolume(int32_t percent) override;

  // Measured on the audio thread, for the benchmarks: buffers mixed so far, and what the last one
  // cost from the start of SDL_mixer's callback to the end of the limiter.
  uint64_t BuffersMixed() const;
  uint32_t LastBufferNanoseconds() const;

  struct TState;

 private:
  explicit TMixer(std::unique_ptr<TState> state);
  std::unique_ptr<TState> State;
};
