// The last stage of the mix, on the audio thread: the headroom the channels leave is made up and
// the player's volume applied, and a peak limiter keeps every sample below full scale.
#pragma once
#include <cstddef>
#include <cstdint>

class TLimiter {
 public:
  // The loudest sample the limiter lets out: 1 dB below full scale.
  static constexpr int32_t Ceiling = 29204;

  // Scales interleaved stereo frames in place by `gain`; where that would pass the ceiling the
  // gain drops at once, and recovers over about a tenth of a second.
  void Process(int16_t* samples, std::size_t frames, float gain);

 private:
  float Reduction = 1.0f;  // 1 is none
};
